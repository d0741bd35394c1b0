#!/bin/sh
# Stands in for velantor-cli where a real one cannot be brought to fail: a full disk. The last
# argument is the file to write.
for last; do :; done
echo "velantor-cli: cannot write $last: No space left on device" >&2
exit 1
