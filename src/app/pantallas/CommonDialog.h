#pragma once
// The common file dialog that a screen hosts and other screens borrow: set the
// title, filter, folder and file name, call ShowOpen or ShowSave, then read FileName.
// With CancelError set, a cancelled dialog raises error 32755 ("Cancel was
// selected."), as callers that trap it expect; otherwise FileName keeps its value.
//
// The filter keeps the runtime's syntax ("Texto (*.txt)|*.txt|Todos (*.*)|*.*").
// Tests never see the dialog: the queued test answers are taken instead.
#include <QObject>
#include <QString>

class CommonDialog : public QObject {
  Q_OBJECT
 public:
  static constexpr long kErrorCancelar = 32755;

  explicit CommonDialog(QObject* parent = nullptr);

  bool CancelError() const { return cancelError_; }
  void SetCancelError(bool valor) { cancelError_ = valor; }
  const QString& Filter() const { return filter_; }
  void SetFilter(const QString& valor) { filter_ = valor; }
  const QString& FileName() const { return fileName_; }
  void SetFileName(const QString& valor) { fileName_ = valor; }
  const QString& DialogTitle() const { return dialogTitle_; }
  void SetDialogTitle(const QString& valor) { dialogTitle_ = valor; }
  const QString& InitDir() const { return initDir_; }
  void SetInitDir(const QString& valor) { initDir_ = valor; }

  void ShowOpen();
  void ShowSave();

  // Test hooks: the next Show* takes this path, or is cancelled, without a dialog.
  static void ResponderPrueba(const QString& ruta);
  static void ResponderCanceladoPrueba();

 private:
  void Mostrar(bool guardar);
  bool cancelError_ = false;
  QString filter_;
  QString fileName_;
  QString dialogTitle_;
  QString initDir_;
};
