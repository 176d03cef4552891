// Start-up: what runs while the loader maps the plug-in.
#pragma once

// Reads the configuration and installs every feature's hooks, in a fixed
// order. Runs once, inside the loader lock: it starts no thread, waits for
// nothing and calls no host routine.
void PluginStartUp();

// The whole load-time initialisation in its fixed order: the plug-in's
// tables, the configuration path, the random source, PluginStartUp, then
// the tables only handlers read. The product's library entry runs it once;
// the substitute host runs it when a test starts the plug-in.
void RunLoadSequence();

// True when the main module's image holds every site the plug-in may patch
// and every CALL site it may redirect holds a CALL, as in the 1.0
// executable. Any other edition, and any other program, is left unpatched.
bool HostSitesMatch();
