// The window as the page calls it: `new Soakmark(decimal, group, measure)`,
// one object whose methods are the core's functions of the window's address
// (bindings.cpp), each bound to it. Once deleted, the window answers nothing.
Module['Soakmark'] = function (decimal, group, measure) {
  let address = Module['Soakmark_open'](decimal, group, measure);
  const calls = {};
  for (const name of Object.keys(Module)) {
    const method = /^Soakmark_(\w+)$/.exec(name);
    if (method && method[1] !== 'open') {
      calls[method[1]] = (...args) => {
        if (!address) throw new Error('Soakmark: the window is closed');
        const answer = Module[name](address, ...args);
        if (method[1] === 'delete') address = 0;
        return answer;
      };
    }
  }
  return calls;
};
