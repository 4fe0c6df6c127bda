#!/usr/bin/perl
# Scans game sources for floating point: the words float and double and
# decimal literals (1.5, 2., .5, 1e3), outside // comments, string literals
# and character literals. /* */ comments are scanned like code, so numbers
# with a decimal point belong in // comments.
#   scan-no-float.pl PATH...   (files, or folders searched for *.h and *.cpp
#                               outside tests/ and bench/ subfolders)
# Exit status 1 and one line per finding when anything is found.
use strict;
use warnings;
use File::Find;

my @files;
for my $path (@ARGV) {
    if (-d $path) {
        find({ no_chdir => 1, wanted => sub {
            if (-d $_ && m{/(tests|bench)$}) { $File::Find::prune = 1; return; }
            push @files, $_ if -f $_ && /\.(h|cpp)$/;
        } }, $path);
    } elsif (-f $path) {
        push @files, $path;
    } else {
        die "scan-no-float: no such file or folder: $path\n";
    }
}

my $found = 0;
for my $file (sort @files) {
    open(my $in, '<', $file) or die "scan-no-float: cannot read $file: $!\n";
    my $n = 0;
    while (my $line = <$in>) {
        $n++;
        next if $line =~ /^\s*#\s*include\b/;
        my $code = $line;
        $code =~ s/"(?:\\.|[^"\\])*"/""/g;   # string literals
        $code =~ s/'(?:\\.|[^'\\])'/''/g;    # character literals
        $code =~ s{//.*$}{};                 # line comments
        my @why;
        push @why, 'float' if $code =~ /\bfloat\b/;
        push @why, 'double' if $code =~ /\bdouble\b/;
        push @why, 'decimal literal'
            if $code =~ /(?<![\w.])\d+\.\d/            # 1.5
            || $code =~ /(?<![\w.])\d+\.(?![\w.])/     # 2.
            || $code =~ /(?<![\w.])\.\d/               # .5
            || $code =~ /(?<![\w.])\d+[eE][+-]?\d/;    # 1e3
        if (@why) {
            chomp(my $text = $line);
            $text =~ s/^\s+//;
            print "$file:$n: ", join(', ', @why), ": $text\n";
            $found = 1;
        }
    }
    close($in);
}
if ($found) {
    print "floating point in game sources\n";
    exit 1;
}
print "no floating point in ", scalar(@files), " game source files\n";
exit 0;
