#pragma once
// "MDF-e não encerrados": the company's manifests the authority still holds
// open (F2 asks it and reconciles), and the closing of the chosen one (F3).
// The rules live in NaoEncerradosMDFe.
#include "fiscal/transport/DmMDFe.h"

#include <QDialog>
#include <functional>

class QTableWidget;
class TBotaoBS;
class TDados;

class TfrmEncerrar : public QDialog {
    Q_OBJECT
public:
    TfrmEncerrar(TDados& dados, QWidget* dono);
    std::function<TComponenteMDFe()> CriarComponente;
    void Pesquisar();
    void Encerrar();
    QTableWidget* grade = nullptr;
    TBotaoBS *btPesquisar = nullptr, *btEncerrar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Carregar();
    TDados& d;
};
