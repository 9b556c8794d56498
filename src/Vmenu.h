// A menu: entries named by their key character (their sprite id), one of them
// selected. A list menu stacks text entries from the top and dims all but the
// selected one; a button menu (m_buttonSize > 0) holds square touch buttons,
// each with a centred icon, laid out along the screen's edges.
#pragma once

#include "Vsprite.h"
#include "Vtext.h"

class Vilib;

class Vmenu : public Vsprite {
public:
    Vmenu();
    ~Vmenu() override;

    using Vsprite::add;
    virtual ref<Vtext> add(ref<String> text);
    virtual ref<Vtext> add(ref<String> text, int key);
    virtual ref<Vtext> addIcon(ref<String> text, int image);
    virtual void addSprite(ref<Vsprite> entry);
    // An entry 3 pixels under the last, with 3 pixels under it.
    void addSpaced(ref<Vsprite> entry);
    virtual void addTouch(int key, int image);
    virtual void deselect();
    virtual ref<Vsprite> getSelected();
    virtual ref<Vtext> getSelectedText();
    // The text of the entry with this key character; null when none.
    ref<Vtext> textWithId(int key);
    // The key character of the entry chosen by a key code or a touch at
    // (px, py) (screen pixels; (0, 0) for none); 0 when the selection only
    // moved or a touch missed; otherwise the code itself.
    virtual char key(char code, int px, int py);
    virtual void resize(int width, int height);
    virtual void select();
    virtual void select(int key);
    virtual void selectOrdinal(int n);
    virtual int selectedOrdinal();

    int m_dimAlpha = 16384;
    ref<Vsprite> m_selected;
    int m_buttonSize = 0;
    // The scale of a touch button's icon (16.16): larger buttons, larger icons.
    int m_iconScale = 32768;

    static bool m_mouse;
    static int m_colorDefault;
    static ref<Vilib> m_lib;

private:
    void choose(ref<Vsprite> entry);
    static ref<Vsprite> entryIn(ref<Vsprite> slot);
    static ref<Vtext> textIn(ref<Vsprite> slot);
    void fadeTouched();
    ref<Vsprite> touched(int px, int py);
    ref<Vsprite> entryWithId(int id);
    ref<Vsprite> neighbour(bool next);
};
