// PRORESIZECLASS: keeps a resizable window's controls in place as the user
// sizes it. Each registered control moves by a percentage of the change in
// the window's width and height and grows by another; the browse window and
// its tag window register their lists, buttons and fields.
//
// Figures are in the window model's dialog units: the window's size as the
// host reports it (pixels) is taken over in the units of its font's cell.
// Each RESIZE starts from the controls as they stand, so a control another
// class moved keeps that move. A window fixed at its least size gets that
// size as its minimum, so the host never lets it become smaller.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/classlib/Window.h"

namespace tablebrowser {

struct RESIZECONTROLQTYPE {
    std::int32_t FEQ = 0;
    double MOVEX = 0, MOVEY = 0, RESIZEX = 0, RESIZEY = 0;   // percent of the change
    std::int32_t XPOS = 0, YPOS = 0, WIDTH = 0, HEIGHT = 0;  // after the last RESIZE
};

class PRORESIZECLASS {
  public:
    virtual ~PRORESIZECLASS() = default;

    virtual void ADDMOVEXY(std::int32_t feq, double x, double y);
    virtual void ADDMOVEX(std::int32_t feq, double x);
    virtual void ADDMOVEY(std::int32_t feq, double y);
    virtual void ADDRESIZEXY(std::int32_t feq, double x, double y);
    virtual void ADDRESIZEX(std::int32_t feq, double x);
    virtual void ADDRESIZEY(std::int32_t feq, double y);
    virtual void INIT(classlib::Window& window, bool fixMinimum, bool fixWidth, bool fixHeight);
    // Applies the rules to the window's size now.
    virtual void RESIZE();
    // The figures and the rules in the queue viewer.
    virtual void VIEW();

    std::vector<RESIZECONTROLQTYPE> RESIZECONTROLQ;
    classlib::Window* RESIZEWINDOW = nullptr;
    bool FIXMINIMUM = false, FIXWIDTH = false, FIXHEIGHT = false;
    std::int32_t WINDOWWIDTH = 0, WINDOWHEIGHT = 0;
    std::int32_t MINWIDTH = 0, MINHEIGHT = 0;
    std::int32_t PREVIOUSWIDTH = 0, PREVIOUSHEIGHT = 0;
    std::int32_t CURRENTWIDTH = 0, CURRENTHEIGHT = 0;
    std::int32_t WIDTHCHANGE = 0, HEIGHTCHANGE = 0;

  private:
    RESIZECONTROLQTYPE& rule(std::int32_t feq);
    // The window's size now, in dialog units.
    void windowSize(std::int32_t& width, std::int32_t& height) const;
};

}  // namespace tablebrowser
