// The menu bar: its entries, and its mouse and keyboard behaviour as in a desktop program.
(function (page) {
  'use strict';

  // entries: [{caption, parent, opensMenu}] in the order of a walk through the menu tree. A menu
  // bar that shows these entries already stays as it is, with its open menu and its focus.
  function setMenu(win, entries) {
    if (win.menu && sameEntries(win.menu.entries, entries))
      return;
    if (win.menu)
      win.menu.dispose();
    win.menuBar.replaceChildren();
    win.menuBar.hidden = entries.length === 0;
    win.menu = entries.length ? new MenuBar(win, entries) : null;
  }

  function sameEntries(shown, entries) {
    return shown.length === entries.length && shown.every((entry, index) => entry.caption === entries[index].caption
      && entry.parent === entries[index].parent && entry.opensMenu === entries[index].opensMenu);
  }

  // The menu bar of a window in the page's markup, taken over with its elements.
  function menuFromMarkup(win) {
    const items = Array.from(win.menuBar.querySelectorAll('[data-entry]'));
    if (!items.length)
      return;
    const entries = items.map((item) => {
      const container = item.parentElement.parentElement;
      return {
        caption: item.textContent,
        parent: container === win.menuBar ? -1 : Number(container.previousElementSibling.dataset.entry),
        opensMenu: item.hasAttribute('aria-haspopup'),
      };
    });
    win.menu = new MenuBar(win, entries, items);
  }

  class MenuBar {
    // made: the entries' elements when they are on the page already.
    constructor(win, entries, made = null) {
      this.win = win;
      this.entries = entries;
      this.barItems = [];   // the bar's items, in order
      this.menus = new Map(); // bar item -> its menu element
      const containers = [];
      entries.forEach((entry, index) => {
        let item;
        if (made) {
          item = made[index];
        } else {
          item = page.newElement('button', '',
            { type: 'button', role: 'menuitem', tabindex: '-1', 'data-entry': String(index) }, entry.caption);
          const holder = page.newElement('li', '', { role: 'none' });
          holder.appendChild(item);
          (entry.parent < 0 ? win.menuBar : containers[entry.parent]).appendChild(holder);
          if (entry.opensMenu) {
            const menu = page.newElement('ul', 'orbiterra-menu', { role: 'menu', 'aria-label': entry.caption });
            menu.hidden = true;
            holder.appendChild(menu);
            item.setAttribute('aria-haspopup', 'menu');
            item.setAttribute('aria-expanded', 'false');
          }
        }
        if (entry.parent < 0)
          this.barItems.push(item);
        if (entry.opensMenu) {
          containers[index] = item.nextElementSibling;
          this.menus.set(item, item.nextElementSibling);
        }
      });
      if (this.barItems.length && !made)
        this.barItems[0].tabIndex = 0;
      this.onKey = (event) => this.key(event);
      this.onClick = (event) => this.click(event);
      // Only a pointer that really moves takes the highlight: a menu that opens under a still
      // pointer gets mouseover events, which would move the keyboard's focus.
      this.pointer = null;
      this.onHover = (event) => {
        const moved = this.pointer !== null && (event.clientX !== this.pointer.x || event.clientY !== this.pointer.y);
        this.pointer = { x: event.clientX, y: event.clientY };
        if (moved)
          this.hover(event);
      };
      this.onOutside = (event) => {
        if (!win.menuBar.contains(event.target))
          this.closeAll();
      };
      this.onFocusOut = (event) => {
        if (!win.menuBar.contains(event.relatedTarget))
          this.closeAll();
      };
      win.menuBar.addEventListener('keydown', this.onKey);
      win.menuBar.addEventListener('click', this.onClick);
      document.addEventListener('pointermove', this.onHover, true);
      win.menuBar.addEventListener('focusout', this.onFocusOut);
      this.onFocusIn = (event) => {
        if (!win.menuBar.contains(event.relatedTarget))
          this.returnFocus = event.relatedTarget;
      };
      win.menuBar.addEventListener('focusin', this.onFocusIn);
      document.addEventListener('pointerdown', this.onOutside, true);
    }

    dispose() {
      this.win.menuBar.removeEventListener('keydown', this.onKey);
      this.win.menuBar.removeEventListener('click', this.onClick);
      this.win.menuBar.removeEventListener('focusout', this.onFocusOut);
      this.win.menuBar.removeEventListener('focusin', this.onFocusIn);
      document.removeEventListener('pointerdown', this.onOutside, true);
      document.removeEventListener('pointermove', this.onHover, true);
    }

    openItem() {
      return this.barItems.find((item) => item.getAttribute('aria-expanded') === 'true') || null;
    }

    closeAll() {
      this.menus.forEach((menu, item) => {
        item.setAttribute('aria-expanded', 'false');
        menu.hidden = true;
      });
    }

    open(barItem, focusFirst) {
      this.closeAll();
      const menu = this.menus.get(barItem);
      this.focusBarItem(barItem);
      if (!menu)
        return;
      barItem.setAttribute('aria-expanded', 'true');
      menu.hidden = false;
      if (focusFirst)
        this.itemsOf(menu)[0].focus();
    }

    focusBarItem(barItem) {
      for (const item of this.barItems)
        item.tabIndex = item === barItem ? 0 : -1;
      barItem.focus();
    }

    focusBar(index) {
      this.closeAll();
      this.focusBarItem(this.barItems[index]);
    }

    itemsOf(menu) {
      return Array.from(menu.querySelectorAll(':scope > li > [role="menuitem"]'));
    }

    barItemOf(item) {
      return this.barItems.includes(item) ? item : item.closest('.orbiterra-menubar > li').firstElementChild;
    }

    // Leaves the menu bar: the keyboard goes back to where it was before.
    leave() {
      this.closeAll();
      if (this.returnFocus && this.returnFocus.isConnected)
        this.returnFocus.focus();
      else if (this.win.menuBar.contains(document.activeElement))
        document.activeElement.blur();
    }

    // Chooses an entry without a menu of its own: the menus close first, then the command runs.
    choose(item) {
      this.leave();
      page.post({ form: this.win.formId, kind: 'chosen', entry: Number(item.dataset.entry) });
    }

    activate(item, focusFirst) {
      if (this.menus.has(item))
        this.open(item, focusFirst);
      else
        this.choose(item);
    }

    click(event) {
      const item = event.target.closest('[role="menuitem"]');
      if (!item)
        return;
      if (this.menus.has(item) && item.getAttribute('aria-expanded') === 'true')
        this.closeAll();
      else
        this.activate(item, false);
    }

    hover(event) {
      const item = event.target.closest('[role="menuitem"]');
      if (!item || !this.win.menuBar.contains(item))
        return;
      const open = this.openItem();
      if (this.barItems.includes(item)) {
        if (open && open !== item)
          this.open(item, false);
      } else {
        item.focus();
      }
    }

    key(event) {
      const item = event.target.closest('[role="menuitem"]');
      if (!item)
        return;
      const onBar = this.barItems.includes(item);
      const barItem = this.barItemOf(item);
      const barIndex = this.barItems.indexOf(barItem);
      const step = (list, from, by) => list[(list.indexOf(from) + by + list.length) % list.length];
      const neighbour = (by) => this.barItems[(barIndex + by + this.barItems.length) % this.barItems.length];
      const menuOpen = this.openItem() !== null;
      let handled = true;
      switch (event.key) {
      case 'ArrowRight':
      case 'ArrowLeft': {
        const next = neighbour(event.key === 'ArrowRight' ? 1 : -1);
        if (!onBar || menuOpen)
          this.open(next, !onBar || menuOpen);
        else
          this.focusBarItem(next);
        break;
      }
      case 'ArrowDown':
      case 'ArrowUp':
        if (onBar) {
          if (this.menus.has(item)) {
            this.open(item, false);
            const items = this.itemsOf(this.menus.get(item));
            items[event.key === 'ArrowDown' ? 0 : items.length - 1].focus();
          }
        } else {
          step(this.itemsOf(item.closest('[role="menu"]')), item, event.key === 'ArrowDown' ? 1 : -1).focus();
        }
        break;
      case 'Home':
      case 'End':
        if (onBar) {
          this.focusBarItem(this.barItems[event.key === 'Home' ? 0 : this.barItems.length - 1]);
        } else {
          const items = this.itemsOf(item.closest('[role="menu"]'));
          items[event.key === 'Home' ? 0 : items.length - 1].focus();
        }
        break;
      case 'Enter':
      case ' ':
        this.activate(item, true);
        break;
      case 'Escape':
        if (menuOpen) {
          this.closeAll();
          this.focusBarItem(barItem);
        } else {
          this.leave();
        }
        break;
      case 'Tab':
        this.closeAll();
        handled = false;
        break;
      default:
        handled = false;
      }
      if (handled) {
        event.preventDefault();
        event.stopPropagation();
      }
    }
  }

  Object.assign(page, { setMenu, menuFromMarkup });
})(Module.page = Module.page || {});
