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
# Then the paths from the main menu into a round (New Game on each course
# from a fresh install and from a saved round on another course, Resume,
# the golfer switched in the course menu, keys typed ahead), each an input
# script of its own replayed the same way from the save file it names, to
# its first stroke: ARM_BUILD_DIR/frame-profile-paths.md (every path's
# title, worst menu frame, hole set-up and worst other frame) and
# frame-profile-paths-frames.txt (their frames, the path's name in front).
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

# count_frames COUNTS FRAMES GAME_FRAMES_OPTION...: one counted run.
count_frames() {
  local counts=$1 frames=$2
  shift 2
  qemu-arm -plugin "$host/tools/framecount/libframecount.so,mark=$mark,out=$counts,host=$work/host-ranges.txt,shared=$work/shared-ranges.txt" \
    "$program" --data "$host/data" --out "$frames" "$@"
}

start=$SECONDS
count_frames "$work/counts.txt" "$work/frames.txt" --script "$work/keys.txt"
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

# The paths: name, the round in progress of the save file it starts on
# (holes played, strokes, course; "fresh" for none), then its keys after the
# title, a key every 200 ms from 1100 ms ("+" joins keys pressed in the same
# millisecond, so that the course menu takes its key in its first pass).
# Every path ends with a stroke: the meter 1.5 s after the last key, the
# strike 0.4 s later, the flight for 3 s.
paths=(
  "fresh-new-0        fresh     key:enter key:1"
  "fresh-new-1        fresh     key:enter key:2"
  "fresh-new-2        fresh     key:enter key:3"
  "saved-0-new-1      4,17,0    char:N key:2"
  "saved-0-new-2      4,17,0    char:N key:3"
  "saved-1-new-0      4,17,1    char:N key:1"
  "saved-1-new-2      4,17,1    char:N key:3"
  "saved-2-new-0      4,17,2    char:N key:1"
  "saved-2-new-1      4,17,2    char:N key:2"
  "resume-0           7,30,0    key:enter"
  "resume-1           7,30,1    key:enter"
  "resume-2           7,30,2    key:enter"
  "fresh-golfer-new-1 fresh     key:enter char:P key:2"
  "saved-2-golfer-new-0 4,17,2  char:N char:P key:1"
  "fresh-typed-new-2  fresh     key:enter+key:3"
)
: >"$arm/frame-profile-paths-frames.txt"
for path in "${paths[@]}"; do
  read -r name save keys <<<"$path"
  at=1100
  : >"$work/path.txt"
  for step in $keys; do
    for key in ${step//+/ }; do echo "$at ${key/:/ }" >>"$work/path.txt"; done
    at=$((at + 200))
  done
  at=$((at + 1300))
  printf '%s key enter\n%s key enter\n%s close\n' $at $((at + 400)) $((at + 3400)) >>"$work/path.txt"
  saved=()
  [ "$save" = fresh ] || saved=(--saved-round ${save//,/ })
  count_frames "$work/path-counts.txt" "$work/path-frames.txt" --script "$work/path.txt" "${saved[@]}"
  perl -e '
    my ($name, $framesPath, $countsPath) = @ARGV;
    open my $c, "<", $countsPath or die; my @counts = map { [split] } <$c>;
    shift @counts;
    open my $f, "<", $framesPath or die;
    while (<$f>) {
      my @w = split; next unless @w == 5;
      my $k = shift @counts or die "frame-profile: fewer counts than frames\n";
      print join(" ", $name, @w, $k->[1], $k->[2]), "\n";
    }
  ' "$name" "$work/path-frames.txt" "$work/path-counts.txt" >>"$arm/frame-profile-paths-frames.txt"
done
perl -e '
  my ($joined, $table) = @ARGV;
  open my $j, "<", $joined or die;
  my (@names, %by);
  while (<$j>) {
    my ($name, $n, $ms, $kind, $state, $hash, $game) = split;
    push @names, $name unless $by{$name};
    push @{$by{$name}}, [$n, $kind, $game, $state];
  }
  my $m = sub { sprintf "%.2f M", $_[0] / 1e6 };
  open my $t, ">", $table or die;
  print $t "The paths from the main menu into a round, to the first stroke, ARMv5TE soft float under qemu-arm:\n\n",
    "| path | frames | title | worst menu frame | hole set-up | worst other frame (frame, kind) | over 6.4 M, title aside |\n",
    "|---|---:|---:|---:|---:|---:|---:|\n";
  for my $name (@names) {
    my @f = @{$by{$name}};
    my ($menu, $over, $setUp, $stroke, $other, @setups) = (0, 0, 0, 0);
    for my $x (@f) {
      my ($n, $kind, $game, $state) = @$x;
      $stroke = 1 if $state == 0 || $state == 8;
      next if $kind eq "title";
      $over++ if $game > 6400000;
      if ($kind eq "menus") { $menu = $game if $game > $menu }
      elsif ($kind eq "hole-setup") { push @setups, $m->($game); $setUp = 1 if $state == 6 }
      elsif (!$other || $game > $other->[2]) { $other = $x }
    }
    # A path that went astray (a key the menus did not take) measures nothing.
    die "frame-profile: the path $name did not set a hole up\n" unless $setUp || $name =~ /^resume/;
    die "frame-profile: the path $name did not reach its stroke\n" unless $stroke;
    printf $t "| %s | %d | %s | %s | %s | %s (%d, %s) | %d |\n", $name, scalar @f, $m->($f[0][2]), $m->($menu),
      join(", ", @setups), $m->($other->[2]), $other->[0], $other->[1], $over;
  }
' "$arm/frame-profile-paths-frames.txt" "$arm/frame-profile-paths.md"
cat "$arm/frame-profile-paths.md"
echo "(written to $arm/frame-profile-paths.md; every frame in $arm/frame-profile-paths-frames.txt)"
