// The desktop back end: an SDL2 window with an OpenGL 3.3 context, sound on the audio device and
// the mouse as the finger. Only the executable links it.
