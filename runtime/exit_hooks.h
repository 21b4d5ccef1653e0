// runtime/exit_hooks.h: what the process does on its way out, whichever way it ends. The layers
// above register their clean-up here (the host closes its audio device), so that no library
// finds its resources still open when the process ends.
#pragma once

typedef void (*ox_exit_fn)();

// Registers a hook for the end of the process. Hooks run once, the latest registered first, on
// every way out that runs the C library's exit handlers: an empty or non-empty runtime error, a
// host's Die, std::exit anywhere, or main returning; always before the libraries' own clean-up.
// They run only in the process that registered them (a forked child that exits runs none), and
// not after a fatal signal, when what they would tidy may be what failed. Registering the same
// function twice is ignored.
void ox_register_exit_hook(ox_exit_fn fn);

// Runs the registered hooks now, if they have not run yet and may run.
void ox_run_exit_hooks();

// Called by the signal handler: the hooks are left out of the exit that follows.
void ox_skip_exit_hooks();
