// Reads a Chromium performance trace: the longest task on a renderer's main thread, the part
// of it that the thread spent on the CPU (the rest it waited, for instance for a core on a
// busy machine), the most CPU time any one task took, and where the longest task's time went,
// as self time per kind of trace event inside it.
const TASK_NAMES = new Set(["ThreadControllerImpl::RunTask", "RunTask"]);

export function longestTask(events) {
  const mains = new Set(events
    .filter((e) => e.ph === "M" && e.name === "thread_name" && e.args?.name === "CrRendererMain")
    .map((e) => `${e.pid}:${e.tid}`));
  const onMain = events.filter((e) => e.ph === "X" && typeof e.dur === "number" && mains.has(`${e.pid}:${e.tid}`));
  let task = null, mostCpu = 0;
  for (const e of onMain) {
    if (!TASK_NAMES.has(e.name)) continue;
    if (!task || e.dur > task.dur) task = e;
    if (typeof e.tdur === "number") mostCpu = Math.max(mostCpu, e.tdur / 1000);
  }
  if (!task) return { ms: 0, cpuMs: 0, mostCpuMs: 0, parts: [] };

  const inside = onMain
    .filter((e) => e !== task && e.pid === task.pid && e.tid === task.tid &&
      e.ts >= task.ts && e.ts + e.dur <= task.ts + task.dur && !TASK_NAMES.has(e.name))
    .sort((a, b) => a.ts - b.ts || b.dur - a.dur);
  // Self time: an event's duration less that of the events nested directly inside it.
  const self = new Map();
  const stack = [];
  for (const e of inside) {
    while (stack.length && stack[stack.length - 1].ts + stack[stack.length - 1].dur <= e.ts) stack.pop();
    const outer = stack[stack.length - 1];
    if (outer) self.set(outer, self.get(outer) - e.dur);
    self.set(e, e.dur);
    stack.push(e);
  }
  const byName = new Map();
  for (const [e, us] of self) byName.set(e.name, (byName.get(e.name) || 0) + us);
  const parts = [...byName].map(([name, us]) => ({ name, ms: us / 1000 }))
    .filter((p) => p.ms >= 1).sort((a, b) => b.ms - a.ms).slice(0, 4);
  return { ms: task.dur / 1000, cpuMs: typeof task.tdur === "number" ? task.tdur / 1000 : NaN, mostCpuMs: mostCpu, parts };
}

// From a trace with the collector's own categories (cppgc, disabled-by-default-v8.gc, blink):
// each full collection's pause on a renderer's main thread, the part of it spent in Oilpan's
// custom weak callbacks, and the number of resources those took out of the memory cache (each
// one a picture let go, MemoryCache::evict).
export function collections(events) {
  const mains = new Set(events
    .filter((e) => e.ph === "M" && e.name === "thread_name" && e.args?.name === "CrRendererMain")
    .map((e) => `${e.pid}:${e.tid}`));
  const onMain = events.filter((e) => e.ph === "X" && typeof e.dur === "number" && mains.has(`${e.pid}:${e.tid}`));
  const within = (o, name) => onMain.filter((e) => e.name === name && e.pid === o.pid && e.tid === o.tid &&
    e.ts >= o.ts && e.ts + e.dur <= o.ts + o.dur);
  return onMain.filter((e) => e.name === "V8.GC_MARK_COMPACTOR").sort((a, b) => a.ts - b.ts).map((p) => ({
    ms: p.dur / 1000,
    weakMs: within(p, "CppGC.CustomCallbacksProcessing").reduce((n, e) => n + e.dur / 1000, 0),
    evicted: within(p, "MemoryCache::evict").length,
  }));
}
