// Runs inline as the page's head is read, before the page's modules have
// loaded. The core's WebAssembly is fetched and compiled from here on
// (compiled as it arrives, read whole where a host does not serve it as
// application/wasm), beside the style sheet and the modules rather than
// after them; the core's loader, in the page's module, instantiates it
// through instantiateCore, which fetches it again should this have failed.
// A page opened by a link is marked (the class link): until the core
// has answered for the link, the figures the markup shows are the default
// inputs' and stay hidden. A press of Recalculate meanwhile is marked on
// the root (data-pressed), and the page answers it once the core has taken
// the window over. Everything else typed, chosen or ticked meanwhile stays
// in the controls, where the page reads it.
// The first field takes the focus from the markup, before the page has
// finished loading, so that a screen reader enters the field as the page
// finishes loading: its text is selected in the same moment, so that the
// screen reader says it once, selected, and what is typed replaces it.
addEventListener('focus', function selectFirst({ target }) {
  if (target.autofocus) {
    target.select();
    removeEventListener('focus', selectFirst, true);
  }
}, true);
if (location.hash.length > 1) document.documentElement.classList.add('link');
addEventListener('click', (event) => {
  const root = document.documentElement;
  if (!root.classList.contains('ready') && event.target.closest?.('#RecalcButton')) root.dataset.pressed = '';
}, true);
{
  const compile = () => fetch('soakmark.wasm', { credentials: 'same-origin' }).then((response) => {
    if (!response.ok) throw new Error(`soakmark.wasm: ${response.status}`);
    return WebAssembly.compileStreaming(response.clone())
      .catch(() => response.arrayBuffer().then((bytes) => WebAssembly.compile(bytes)));
  });
  const compiled = compile();
  compiled.catch(() => {});
  window.instantiateCore = (imports, receive) => {
    compiled.catch(compile)
      .then((module) => WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module)));
    return {};
  };
}
