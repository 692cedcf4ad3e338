// Says a sentence through the screen reader while the focus stays where it
// is. Qt has no announcement of its own for this; what screen readers present
// from any program is a notification appearing. So the announcer is a widget
// that never shows on screen, met by assistive technology as a notification
// named by its sentence, and each announcement tells them it appeared.
#pragma once

#include <QBasicTimer>
#include <QString>
#include <QWidget>

namespace soakmark::app {

class Announcer : public QWidget {
  Q_OBJECT

 public:
  // A hidden child of `window`.
  explicit Announcer(QWidget* window);

  // Says the sentence once the event at hand has been handled, after what
  // the screen reader says of it. A later sentence replaces one not yet said.
  void Announce(const QString& sentence);
  // Says the sentence once the window has the focus again (after a message
  // box has closed), so that it follows what the screen reader says of the
  // focus; at the latest after a few seconds.
  void AnnounceWhenBack(const QString& sentence);

  // The last sentence announced or waiting; empty before the first.
  QString Sentence() const { return sentence_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void timerEvent(QTimerEvent* event) override;

 private:
  void Tell();
  QString sentence_;
  QBasicTimer waiting_;
};

}  // namespace soakmark::app
