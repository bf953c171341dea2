#pragma once
// "Buscar na web": compares a product on shopping sites by opening the
// chosen site's search in the browser.
#include <QDialog>

class QComboBox;
class QLineEdit;

class TFrmBuscaWeb : public QDialog {
    Q_OBJECT
public:
    explicit TFrmBuscaWeb(QWidget* dono = nullptr);
    QLineEdit* edtbusca = nullptr;
    QComboBox* cmbSite = nullptr;

public slots:
    // "Buscar Produto": nothing for a blank text; otherwise the window closes
    // and the browser opens the search (the window closes even when it cannot).
    void Buscar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
};
