// The save folder: /save is kept in the browser's IndexedDB. It is mounted and loaded before
// the game starts, so the first load of the state sees the saved one; where the browser refuses
// its storage (a private window, a full quota) one line goes to the console and the game runs
// without keeping its saves.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/save");
  FS.chdir("/save");
  try {
    FS.mount(IDBFS, {}, "/save");
  } catch (err) {
    Module.qrSaveRefused = true;
    console.warn("Saved state not kept: the browser refused its storage (" + err + ")");
    return;
  }
  addRunDependency("save-folder");
  FS.syncfs(true, function (err) {
    if (err) {
      Module.qrSaveRefused = true;
      console.warn("Saved state not kept: the browser refused its storage (" + err + ")");
    }
    removeRunDependency("save-folder");
  });
});
