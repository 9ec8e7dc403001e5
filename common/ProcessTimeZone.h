#pragma once

// Local time zone set-up for the whole process, made once at start-up before any thread runs.
namespace ProcessTimeZone {

// Without TZ, the C library looks at the zone file on disk again at every local-time conversion,
// and the database driver converts each date and time it reads: a stat() per value, a good part
// of a long export. Naming the system's zone file in TZ (libc and Qt read it as the same zone)
// makes the library read it once; a change of the system's zone is seen at the next start. A TZ
// the user set is kept.
void readZoneFileOnce();

} // namespace ProcessTimeZone
