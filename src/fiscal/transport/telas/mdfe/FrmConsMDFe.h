#pragma once
// "MDFe": the company's manifests by period and situation, with the new
// manifest (numbered at once) and its editor, the DAMDFE, the not-closed
// list with its closing, and the cancellation. The rules live in
// ConsoleMDFe, NumeracaoMDFe and the editor's.
#include "fiscal/transport/DmMDFe.h"
#include "fiscal/transport/mdfe/ConsoleMDFe.h"

#include <QWidget>
#include <functional>

class QDateEdit;
class QLineEdit;
class QTabBar;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;

class TfrmConsMDFe : public QWidget {
    Q_OBJECT
public:
    TfrmConsMDFe(TDados& dados, QWidget* dono);
    void AplicarFiltro();
    int CodigoAtual() const;
    std::function<TComponenteMDFe()> CriarComponente;

    QDateEdit *edInicio = nullptr, *edFim = nullptr;
    QLineEdit* edLocalizar = nullptr;
    QTabBar* abas = nullptr;
    TGradeBS* grade = nullptr;
    TBotaoBS *btNovo = nullptr, *btAlterar = nullptr, *btImprimir = nullptr, *btEncerrar = nullptr, *btCancelar = nullptr, *btEventos = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    void Novo();
    void Alterar(int codigo);
    void Imprimir();
    void Encerrar();
    void Cancelar();
    void Eventos();
    // The payment's data, asked one dialog at a time; false when one is cancelled.
    bool PedirPagamento(TPedidoPagamentoMDFe& pedido);
    TDados& d;
    TModeloConsulta* m_modelo = nullptr;
};
