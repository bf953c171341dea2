#pragma once
// "Mesas": the register of the restaurant's tables (and order pads). F2
// generates a number of new free tables in one write; the list is searched by
// code; F3 shows a table's number and display name.
#include "pos/MesasPDV.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QStackedWidget;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmMesas : public QDialog {
    Q_OBJECT
public:
    explicit TfrmMesas(TDados& dados, QWidget* dono = nullptr);

    QLineEdit* edtLoc = nullptr;
    QLabel* lblLoc = nullptr;
    TGradeBS* grade = nullptr;
    QStackedWidget* paginas = nullptr;
    QLineEdit* edCodigo = nullptr;
    QLineEdit* edNome = nullptr;
    TBotaoBS *bbNovo = nullptr, *bbAlterar = nullptr;
    TModeloConsulta* Modelo() const { return m_modelo; }

    void Listar();
    // A click on a column title: 0 code, 1 name.
    void Ordenar(int coluna);
    void Gerar();
    void Alterar();
    void Gravar();
    void Cancelar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QWidget* MontarLista();
    QWidget* MontarEdicao();
    int CodigoAtual() const;
    TDados& m_dados;
    TModeloConsulta* m_modelo = nullptr;
    int idx = 0;
    bool m_decrescente = false;
};
