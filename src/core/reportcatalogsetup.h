#pragma once

// Gives the report component the data module's report datasets with the
// meaning of their columns (the designer's field lists, the preview's data).
// Called once the data module exists.
void InstallReportCatalog();
