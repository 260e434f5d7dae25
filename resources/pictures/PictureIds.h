/* Numbers of the BITMAP resources in Pictures.rc; shared by the resource
   script and the code that loads them, so plain C macros. */
#pragma once

/* Tool window */
#define PICTURE_THERMOMETER 101   /* 48 x 179, 24-bit, on teal */
#define PICTURE_CANCEL_BUTTON 102 /* 50 x 20, 32-bit premultiplied alpha */
#define PICTURE_SLIDER_THUMB 103  /* 8 x 8, 32-bit premultiplied alpha */
#define PICTURE_SLIDER_TICK 104   /* 6 x 5, 32-bit premultiplied alpha */
#define PICTURE_LED_LIT 105       /* 12 x 13, 32-bit premultiplied alpha */
#define PICTURE_LED_UNLIT 106     /* 12 x 13, 32-bit premultiplied alpha */

/* Help window */
#define PICTURE_HELP_BANNER 111    /* 100 x 99, 24-bit, on black */
#define PICTURE_HELP_LOGO 112      /* 133 x 100, 24-bit, on black */
#define PICTURE_HELP_WIREFRAME 113 /* 327 x 247, 8-bit; magenta RGB(255, 0, 255) is transparent */
