#pragma once

// Fills the class registry at start-up: the bands, the printables and the system's own table
// printables on the three palette pages, the report, the band-name label and the data-access
// classes hidden, the class hints, and the field classes for streaming only. Runs once, before
// any form exists; later calls do nothing.
void RegisterKelStartupClasses();
