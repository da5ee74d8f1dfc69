// Vantok: reads a DXF drawing, builds a machining path by picking, writes G-code.
#include <QApplication>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  return 0;
}
