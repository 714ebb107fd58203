// Fixed facts of this build: the bulletin issue, the build number, the reference dates of the data.
#pragma once

namespace qvx {

// The issue of the price bulletin the program carries.
inline constexpr int kBulletinIssue = 60;
// The date of that issue: its prices, and the mileages it counts to July 2011, are of that date.
inline constexpr int kBulletinIssueYear = 2011;
inline constexpr int kBulletinIssueMonth = 7;
inline constexpr int kBulletinIssueDay = 1;
// The build number written into every case file.
inline constexpr int kProgramBuild = 432;
// The layout version of the case files this build writes.
inline constexpr const char* kCaseLayoutVersion = "3.0";

} // namespace qvx
