#pragma once
// "Cadastro de CT-e OS": the modal editor of one CT-e OS: number, taker,
// carrier, CFOP and the trip's cities; the pages "Descrição do Serviço",
// "Totais" and "Adicionais". F5 saves (GravarCTeOS refuses what is missing
// or wrong and names the field to focus), Esc leaves without saving.
#include "fiscal/transport/cteos/ConsoleCTeOS.h"

#include <QDialog>

class QComboBox;
class QLineEdit;
class QSpinBox;
class QStackedWidget;
class QTabBar;
class TBotaoBS;
class TDados;

class TfrmCadCTeOS : public QDialog {
    Q_OBJECT
public:
    TfrmCadCTeOS(TDados& dados, int codigo, QWidget* dono);
    // F5: true when the row was written (the editor then closes).
    bool Salvar();

    QSpinBox* edNumero = nullptr;
    QComboBox *cbTomador = nullptr, *cbTransportadora = nullptr, *cbCfop = nullptr, *cbOrigem = nullptr, *cbDestino = nullptr,
              *cbTipoServico = nullptr, *cbRespSeg = nullptr;
    QLineEdit *edUFOrigem = nullptr, *edUFDestino = nullptr, *edDescricao = nullptr, *edQuantidade = nullptr, *edTotal = nullptr,
              *edRecebido = nullptr, *edCofins = nullptr, *edPis = nullptr, *edInss = nullptr, *edIr = nullptr, *edTributos = nullptr,
              *edClss = nullptr, *edApolice = nullptr, *edSeguradora = nullptr, *edTAF = nullptr, *edRegistro = nullptr;
    QTabBar* abas = nullptr;
    QStackedWidget* paginas = nullptr;
    TBotaoBS *btSalvar = nullptr, *btSair = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Carregar();
    void Focar(const QString& campo);
    TDados& d;
    TCTeOSEdicao m_edicao;
};
