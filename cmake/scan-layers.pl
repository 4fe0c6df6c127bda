#!/usr/bin/perl
# Checks every #include of the tree's C, C++ and assembly sources against the
# layer graph below: a library's code may include only the folders its layer
# may use, so that no include points the wrong way. Tools use each other only
# through the libraries they link: a tool's code may include another tool's
# header when that tool's CMakeLists.txt builds a library from it or from the
# source beside it, and never another tool's source.
#   scan-layers.pl ROOT                  every source below ROOT
#   scan-layers.pl ROOT --as DIR FILE    FILE as if it lay in ROOT/DIR
# Quoted includes are resolved beside the including file first, then from
# ROOT; angle-bracket includes count when they name a file below ROOT. In
# assembly files the assembler's own .include counts too.
# Exit status 1 and one line per include that does not fit.
use strict;
use warnings;
use File::Find;
use File::Basename;

# What the code of each top-level folder may include: path prefixes below the
# root ('' is anything). The layers run runtime <- sprites <- course <- game;
# the shell sits on top of them and is the one game folder that reaches the
# device services, through platform/Platform.h alone.
my @backends = ('platform/sdl/', 'platform/headless/');
my %graph = (
    runtime  => { may => [qw(runtime/)] },
    sprites  => { may => [qw(runtime/ sprites/)] },
    course   => { may => [qw(runtime/ sprites/ course/)] },
    # The game's replay tests run the whole program: shell, game and the
    # headless device.
    game     => { may => [qw(runtime/ sprites/ course/ game/)], tests => [qw(shell/ platform/)] },
    shell    => { may => [qw(runtime/ sprites/ course/ game/ shell/ platform/Platform.h)],
                  tests => [qw(platform/)] },
    # The desktop side's file formats and command line, below the device
    # stand-in and the tools.
    hostio   => { may => [qw(hostio/)] },
    # The device stand-in.
    platform => { may => [qw(platform/ hostio/)] },
    # The setup launcher shares no code with the game.
    setup    => { may => [qw(setup/)] },
    tools    => { may => [''], never => [@backends] },
    # The data files' tests read them with the game's and the tools' readers.
    assets   => { may => [''], never => [@backends] },
    # Fuzz targets feed outside bytes through the game's own entry points,
    # the headless device and the test systems included, like tests do.
    fuzz     => { may => [''] },
    # Build checks and their fixtures: not part of any program.
    cmake    => { may => [], skip => 1 },
);
# Tests and benchmarks (any code below a tests/ or bench/ folder) may also
# include the test helpers of the folders their folder may include, and the
# writers of shape, picture and sound files; their folder's 'tests' entry
# adds more.
my @testWriters = qw(tools/swfwriter/ tools/toolkit/ hostio/);
my @sourceEndings = qw(h hpp c cc cpp inl S);
my $endings = join('|', @sourceEndings);

my $root = shift @ARGV // die "usage: scan-layers.pl ROOT [--as DIR FILE]\n";
$root =~ s{/+$}{};
my @files; # [path below the root as the graph sees it, file to read]
if (@ARGV) {
    my ($as, $dir, $file) = @ARGV;
    die "usage: scan-layers.pl ROOT [--as DIR FILE]\n" unless $as eq '--as' && defined $file;
    my ($folder) = split m{/}, $dir;
    die "scan-layers: $folder has no row in the layer graph\n" unless $graph{$folder};
    my $name = basename($file);
    die "scan-layers: $name is not a source the check reads\n" unless $name =~ /\.($endings)$/;
    push @files, ["$dir/$name", $file];
} else {
    opendir(my $top, $root) or die "scan-layers: cannot read $root: $!\n";
    for my $folder (sort grep { !/^\./ && -d "$root/$_" } readdir($top)) {
        # A build tree: configured, or one of the build* folders the project
        # ignores, which may hold fetched sources before it is configured.
        next if $folder =~ /^build/ || -e "$root/$folder/CMakeCache.txt";
        my @found;
        find({ no_chdir => 1, wanted => sub {
            if (-d $_ && -e "$_/CMakeCache.txt") { $File::Find::prune = 1; return; }
            push @found, $_ if -f $_ && /\.($endings)$/;
        } }, "$root/$folder");
        next unless @found;
        die "scan-layers: $folder/ holds sources but has no row in the layer graph\n" unless $graph{$folder};
        next if $graph{$folder}{skip};
        push @files, map { [substr($_, length($root) + 1), $_] } sort @found;
    }
    closedir($top);
}

sub isTestCode { return $_[0] =~ m{(^|/)(tests|bench)/}; }
sub startsWith { my ($path, $prefix) = @_; return substr($path, 0, length($prefix)) eq $prefix; }

# The tool a path below tools/ belongs to ('' for the tools' own folder and
# its shared tests).
sub toolOf {
    my ($path) = @_;
    my (undef, $tool, $rest) = split m{/}, $path, 3;
    return defined $rest && $tool ne 'tests' && $tool ne 'bench' ? $tool : '';
}

# The files a tool's libraries are built from, as paths below the root: every
# file named in a fernhill_library or add_library call of its CMakeLists.txt.
my %libraryFiles; # tool => { path => 1 }
sub libraryFilesOf {
    my ($tool) = @_;
    return $libraryFiles{$tool} //= do {
        my %in;
        if (open(my $cmake, '<', "$root/tools/$tool/CMakeLists.txt")) {
            local $/;
            my $text = <$cmake> // '';
            $text =~ s/#[^\n]*//g;
            while ($text =~ /\b(?:fernhill_library|add_library)\s*\(([^)]*)\)/g) {
                $in{"tools/$tool/$_"} = 1 for grep { /\.\w+$/ } split ' ', $1;
            }
        }
        \%in;
    };
}

# Why a tool's file may not include the target, or '' when it may: its own
# tool's files and what lies outside tools/ are the layer graph's to judge;
# of another tool it may include a header of a library that tool builds.
sub toolIncludeFault {
    my ($from, $target) = @_;
    return '' unless startsWith($target, 'tools/');
    my $tool = toolOf($target);
    return '' if $tool eq '' || $tool eq toolOf($from);
    my ($stem, $ending) = $target =~ m{^(.*)\.(\w+)$};
    return "another tool's source" unless defined $ending && ($ending eq 'h' || $ending eq 'hpp');
    my $files = libraryFilesOf($tool);
    return '' if $files->{$target} || grep { $files->{"$stem.$_"} } qw(c cc cpp);
    return "no library of tools/$tool is built from it";
}

sub allowed {
    my ($from, $target) = @_;
    my ($folder) = split m{/}, $from;
    my $row = $graph{$folder};
    my $test = isTestCode($from);
    for my $no (@{ $row->{never} // [] }) {
        return 0 if startsWith($target, $no);
    }
    # A backend never includes the other: what both need is the core's.
    for my $backend (grep { startsWith($from, $_) } @backends) {
        return 0 if grep { $_ ne $backend && startsWith($target, $_) } @backends;
    }
    return 0 if $folder eq 'tools' && toolIncludeFault($from, $target) ne '';
    my @may = @{ $row->{may} };
    if ($test) {
        push @may, @testWriters, @{ $row->{tests} // [] };
    } elsif (isTestCode($target) && !grep { $_ eq '' } @may) {
        return 0; # test helpers are for tests
    }
    return scalar grep { startsWith($target, $_) } @may;
}

# The include as a path below the root, or undef for a file outside the tree.
# A quoted path into a folder of the graph counts even before the file exists.
sub resolve {
    my ($from, $quoted, $name) = @_;
    if ($quoted) {
        my ($dir) = $from =~ m{^(.*)/};
        my $beside = canonical(defined $dir ? "$dir/$name" : $name);
        return $beside if -f "$root/$beside";
    }
    my $path = canonical($name);
    return $path if -f "$root/$path";
    my ($first) = split m{/}, $path;
    return $path if $quoted && $path =~ m{/} && $graph{$first};
    return undef;
}

sub canonical {
    my @out;
    for my $part (split m{/}, $_[0]) {
        next if $part eq '.' || $part eq '';
        if ($part eq '..') { pop @out; } else { push @out, $part; }
    }
    return join('/', @out);
}

my $bad = 0;
for my $entry (@files) {
    my ($from, $file) = @$entry;
    open(my $in, '<', $file) or die "scan-layers: cannot read $file: $!\n";
    my $n = 0;
    while (my $line = <$in>) {
        $n++;
        my ($quoted, $name);
        if ($line =~ /^\s*#\s*include\s*([<"])([^>"]+)[>"]/) {
            ($quoted, $name) = ($1 eq '"', $2);
        } elsif ($from =~ /\.S$/ && $line =~ /^\s*\.include\s+"([^"]+)"/) {
            ($quoted, $name) = (1, $1);
        } else {
            next;
        }
        my $target = resolve($from, $quoted, $name);
        next unless defined $target;
        next if allowed($from, $target);
        my ($folder) = split m{/}, $from;
        my $kind = $folder eq 'tools' && toolOf($from) ne '' ? "tools/" . toolOf($from) : $folder;
        $kind .= ' tests' if isTestCode($from);
        my $why = $folder eq 'tools' ? toolIncludeFault($from, $target) : '';
        $why = " ($why)" if $why ne '';
        print "$file:$n: $kind may not include $target$why\n";
        $bad = 1;
    }
    close($in);
}
if ($bad) {
    print "includes against the layer graph\n";
    exit 1;
}
print "every include of ", scalar(@files), " source files fits the layer graph\n";
exit 0;
