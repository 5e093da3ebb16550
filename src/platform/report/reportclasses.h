#pragma once

// Registers every report class (the report, the bands, the printables) with the component
// stream, so that report streams naming them can be read. Safe to call more than once.
void RegisterReportClasses();
