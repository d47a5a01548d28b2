# The gallery page's sources under page/, in the order the build puts them into the one
# index.html (cmake/assemble_page.cmake). The order of the styles is their cascade.
set(GALLERY_PAGE_SHELL shell.html)

set(GALLERY_PAGE_STYLES
  styles/base.css
  styles/bar.css
  styles/main.css
  styles/cards.css
  styles/tiles.css
  styles/messages.css
  styles/dialogs.css
  styles/viewer.css
  styles/search.css
  styles/narrow.css
  styles/controls.css
  styles/viewer-tools.css
  styles/view-options.css
  styles/long-names.css
  styles/crumb-menu.css
  styles/favourites.css
  styles/selection.css
  styles/compare.css
  styles/turns.css
  styles/notes.css
  styles/covers.css
  styles/timeline.css
  styles/touch.css
)

set(GALLERY_PAGE_MARKUP
  markup/icons.html
  markup/bar.html
  markup/main.html
  markup/viewer.html
  markup/help.html
  markup/favourites.html
  markup/selection.html
  markup/compare.html
)

# The page's scripts are ES modules under scripts/, each importing what it uses; the build
# bundles them from this one, which starts the page, into one classic script (see README,
# Layout, for their layers).
set(GALLERY_PAGE_ENTRY scripts/app/start.js)
