#!/usr/bin/env bash
# The frame profile: the ARM instructions of every frame of autoplayed
# rounds, grouped by what the player sees, on the ARMv5TE soft-float build
# under qemu-arm (docs/frame-profile.md).
#   scripts/frame-profile.sh [HOST_BUILD_DIR [ARM_BUILD_DIR]]
# FERNHILL_PROFILE_ROUNDS (default 3: one round of each course, 54 holes)
# sets how much is played. The host build's autoplayer plays the rounds
# from a fresh install and writes down its keys; the ARM build's game_frames
# replays them under the emulator with the framecount plugin, which counts
# the instructions between frame marks, the game's (the game libraries and
# libjpeg) apart from the host's stand-in for the device (the device core,
# the headless backend, the frame log itself, libpng and zlib); the C and
# C++ libraries and the compiler's helpers count for whichever of the two
# called them. Writes ARM_BUILD_DIR/frame-profile.md (the table),
# frame-profile-frames.txt (every frame: number, virtual ms, kind, state,
# pixel hash, game instructions, host instructions), frame-log.txt (the
# replay's frame log, to compare whole with another build's) and prints the
# table.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
host=$(realpath -m "${1:-$root/build}")
arm=$(realpath -m "${2:-$root/build-arm}")
jobs=${FERNHILL_JOBS:-$(nproc)}
rounds=${FERNHILL_PROFILE_ROUNDS:-3}

for tool in arm-linux-gnueabi-g++ arm-linux-gnueabi-nm qemu-arm perl; do
  command -v $tool >/dev/null || { echo "frame-profile: $tool is missing (scripts/install-deps.sh --cross)" >&2; exit 2; }
done
if [ ! -f "$host/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$host" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$host" --target autoplay game_frames framecount game_data -j "$jobs" >/dev/null
"$root/scripts/arm-sysroot.sh" "$arm/sysroot" >/dev/null
if [ ! -f "$arm/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$arm" -DCMAKE_TOOLCHAIN_FILE="$root/cmake/toolchain-armel.cmake" \
    -DFERNHILL_ARM_SYSROOT="$arm/sysroot" -DFERNHILL_GAME_ONLY=ON -DFERNHILL_BENCH=OFF \
    -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
fi
cmake --build "$arm" --target game_frames -j "$jobs" >/dev/null
program="$arm/game/game_frames"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$host/tools/autoplay/autoplay" --data "$host/data" --rounds "$rounds" --record-script "$work/keys.txt" >/dev/null

# The host's code: every input section of the link map that came from the
# device stand-in's objects; the shared code, which counts for whoever runs
# it: the C and C++ run-time libraries, the compiler's helpers and the
# kernel's helper page at the top of the address space (atomic operations
# and the thread pointer, which ARMv5 has no instructions for).
perl -e '
  my $host = qr{/lib(fernhill_platform|fernhill_hostio|fernhill_game_replay|png16|z)\.a\(|/game_frames\.dir/};
  my $shared = qr{/lib(c|m|stdc\+\+|supc\+\+|gcc|gcc_eh|atomic|pthread)\.a\(};
  open my $h, ">", $ARGV[1] or die; open my $s, ">", $ARGV[2] or die;
  sub take { my ($a, $n, $f) = @_; return unless hex $n && hex $a;
             my $out = $f =~ $host ? $h : ($f =~ $shared ? $s : undef);
             printf $out "%x %x\n", hex $a, hex($a) + hex $n if $out }
  open my $map, "<", $ARGV[0] or die; my ($on, $name);
  while (<$map>) {
    $on = 1, next if /^Linker script and memory map/;
    next unless $on;
    if (defined $name) { take($1, $2, $3) if /^\s+0x(\S+)\s+0x(\S+)\s+(\S.*)$/; undef $name; next }
    if (/^ (\.text\S*)\s*$/) { $name = $1; next }
    take($1, $2, $3) if /^ \.text\S*\s+0x(\S+)\s+0x(\S+)\s+(\S.*)$/;
  }
  print $s "ffff0000 100000000\n";
' "$program.map" "$work/host-ranges.txt" "$work/shared-ranges.txt"
mark=$(arm-linux-gnueabi-nm "$program" | awk '$3 == "frameProfileMark" { print $1 }')

start=$SECONDS
qemu-arm -plugin "$host/tools/framecount/libframecount.so,mark=$mark,out=$work/counts.txt,host=$work/host-ranges.txt,shared=$work/shared-ranges.txt" \
  "$program" --data "$host/data" --script "$work/keys.txt" --out "$work/frames.txt"
seconds=$((SECONDS - start))
played=$(sed -n 2p "$work/keys.txt")
if [ "# $(tail -n 1 "$work/frames.txt")" != "$played" ]; then
  echo "frame-profile: the replay under the emulator did not show the frames the autoplayer saw" >&2
  exit 1
fi
cp "$work/frames.txt" "$arm/frame-log.txt"

# Frame k's instructions are the k-th marked stretch after the start-up.
perl -e '
  my ($framesPath, $countsPath, $joined, $table, $rounds, $seconds) = @ARGV;
  open my $c, "<", $countsPath or die; my @counts = map { [split] } <$c>;
  shift @counts; # the host program before the game started
  open my $f, "<", $framesPath or die;
  open my $j, ">", $joined or die;
  my (%by, $n, $total, $hostTotal, @redraws, $run, $runKind, $runLength, $lastTime);
  while (<$f>) {
    my @w = split; next unless @w == 5;
    my $k = shift @counts or die "frame-profile: fewer counts than frames\n";
    my ($game, $hostPart) = ($k->[1], $k->[2]);
    print $j join(" ", @w, $game, $hostPart), "\n";
    push @{$by{$w[2]}}, [$game, $w[0], $w[1]];
    # A wipe: the frames of one redraw follow each other 10 ms apart.
    if (defined $run && $w[2] eq $runKind && $w[1] - $lastTime == 10) { $run += $game; $runLength++ }
    else { push @redraws, $run if defined $run && $runLength > 1; undef $run;
           ($run, $runKind, $runLength) = ($game, $w[2], 1) if $w[2] eq "view-wipe" || $w[2] eq "aiming-turn" }
    $lastTime = $w[1];
    $n++; $total += $game; $hostTotal += $hostPart;
  }
  my @order = qw(title menus hole-setup view-wipe aiming-idle aiming-turn swing-meter swing flight-view flight-map
                 map water free-look result top-scores);
  my %names = ("title" => "title", "menus" => "menus", "hole-setup" => "hole set-up", "aiming-idle" => "aiming idle",
    "view-wipe" => "new view wiped in", "aiming-turn" => "aiming with a turn", "swing-meter" => "swing meter", "swing" => "swing",
    "flight-view" => "flight in the view", "flight-map" => "flight on the map", "map" => "map", "water" => "water",
    "free-look" => "free look", "result" => "result", "top-scores" => "top scores");
  my $m = sub { sprintf "%.2f M", $_[0] / 1e6 };
  open my $t, ">", $table or die;
  printf $t "Frame profile: %d autoplayed round(s) from a fresh install, %d frames, ARMv5TE soft float under qemu-arm (%d s).\n\n",
    $rounds, $n, $seconds;
  print $t "| frames of | frames | median | worst (frame, virtual ms) | over 6.4 M |\n|---|---:|---:|---:|---:|\n";
  for my $kind ((grep { $by{$_} } @order), (grep { my $k = $_; !grep { $_ eq $k } @order } sort keys %by)) {
    my @v = sort { $a->[0] <=> $b->[0] } @{$by{$kind}};
    my $mid = @v % 2 ? $v[$#v / 2][0] : ($v[@v / 2 - 1][0] + $v[@v / 2][0]) / 2;
    my $over = grep { $_->[0] > 6400000 } @v;
    printf $t "| %s | %d | %s | %s (%d, %d) | %d |\n", $names{$kind} // $kind, scalar @v, $m->($mid), $m->($v[-1][0]),
      $v[-1][1], $v[-1][2], $over;
  }
  push @redraws, $run if defined $run && $runLength > 1;
  @redraws = sort { $a <=> $b } @redraws;
  printf $t "\nWhole redraws of the view (the frames of a wipe summed): %d, median %s, worst %s.\n",
    scalar @redraws, $m->($redraws[$#redraws / 2]), $m->($redraws[-1]) if @redraws;
  printf $t "\nThe game: %s instructions in all, %s a frame on average; the host stand-in for the device besides: %s.\n",
    $m->($total), $m->($total / $n), $m->($hostTotal);
' "$work/frames.txt" "$work/counts.txt" "$arm/frame-profile-frames.txt" "$arm/frame-profile.md" "$rounds" "$seconds"
cat "$arm/frame-profile.md"
echo "(written to $arm/frame-profile.md; every frame in $arm/frame-profile-frames.txt)"
