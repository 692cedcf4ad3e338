// Runs inline as the page's head is read, before the page's modules have
// loaded: a press of Recalculate meanwhile is marked on the root
// (data-pressed), and the page answers it once the core has taken the window
// over. Everything else typed, chosen or ticked meanwhile stays in the
// controls, where the page reads it.
addEventListener('click', (event) => {
  const root = document.documentElement;
  if (!root.classList.contains('ready') && event.target.closest?.('#RecalcButton')) root.dataset.pressed = '';
}, true);
