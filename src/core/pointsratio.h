#pragma once

// Copies the points ratio of dd_jfcsb (jfbl1, jfbl2) into the settings
// strjf1 and strjf2, each number in its shortest general form ("10", not
// "10.00"). A table without a row leaves the settings as they are.
void LoadPointsRatio();
