#pragma once

// Registers every streamable data-access class (data sets, data sources, fields) by name.
// Called once at start-up; calling it again does no harm.
void RegisterDbClasses();
