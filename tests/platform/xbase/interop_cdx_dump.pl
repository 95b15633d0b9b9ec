#!/usr/bin/perl
# The CDX peer of the interoperability tests, driven by Perl's XBase::Index.
#
#   interop_cdx_dump.pl FILE.cdx              prints the tag names, one a line
#   interop_cdx_dump.pl FILE.cdx TAG C|N      prints the tag's keys in stored order
#
# Key lines are "<recno><TAB><key>": character keys as hex of their bytes
# (the reader drops the trailing blanks), numeric and date keys as the
# decoded number (dates as Julian day numbers).
use strict;
use warnings;
use XBase::Index;

my ($file, $tag, $type) = @ARGV;
die "usage: $0 FILE.cdx [TAG C|N]\n" unless defined $file;

if (!defined $tag) {
    # The reader needs a key type even to list the tags.
    my $index = XBase::Index->new($file, 'type' => 'C') or die XBase::Index->errstr . "\n";
    print map { "$_\n" } $index->tags;
    exit 0;
}

die "type must be C or N\n" unless defined $type && ($type eq 'C' || $type eq 'N');
my $index = XBase::Index->new($file, 'tag' => $tag, 'type' => $type) or die XBase::Index->errstr . "\n";
$index->prepare_select or die $index->errstr . "\n";
while (my ($key, $recno) = $index->fetch) {
    my $text = $type eq 'C' ? unpack('H*', $key) : $key;
    print "$recno\t$text\n";
}
die $index->errstr . "\n" if $index->errstr;
