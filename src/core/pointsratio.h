#pragma once

// Copies the points ratio of dd_jfcsb (jfbl1, jfbl2) into the settings
// strjf1 and strjf2, each number in its shortest general form ("10", not
// "10.00"; an empty value is 0). Returns false, leaving the settings as they
// are, when the table has no row; a failed read leaves them as they are too.
bool LoadPointsRatio();
