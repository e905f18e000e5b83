#pragma once

// Gives the report component the data module's report datasets with the
// meaning of their columns (the designer's field lists, the preview's data)
// and makes the report objects open the report designer.
void InstallReportDesign();
