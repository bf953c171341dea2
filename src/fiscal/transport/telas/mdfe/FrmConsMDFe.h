#pragma once
// "Manifesto de Transporte Eletrônico - MDFe": the company's manifests by
// period and situation, with the new manifest (numbered at once) and its
// editor, cancellation, recovery from the authority, the not-closed list
// with its closing, the DAMDFE, the events menu, the period's list and the
// DAMDFE by WhatsApp. The rules live in ConsoleMDFe, NumeracaoMDFe and the
// editor's.
#include "fiscal/transport/DmMDFe.h"
#include "fiscal/transport/mdfe/ConsoleMDFe.h"
#include "fiscal/transport/telas/PecasConsoleCTe.h"

#include <QElapsedTimer>
#include <QWidget>
#include <functional>

class QDateEdit;
class QLabel;
class QLineEdit;
class QMenu;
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
    void HabilitarBotoes();
    int CodigoAtual() const;
    QString SituacaoAtual() const;
    std::function<TComponenteMDFe()> CriarComponente;

    // The five events of the menu (also Shift+F2 to Shift+F6); each does
    // nothing on an empty list.
    void ExecIncluirCondutor();
    void ExecIncluirDFe();
    void ExecCancelarEncerramento();
    void ExecPagtoOperacao();
    void ExecAlteracaoPagto();
    // A pending event of the current manifest (listed under the five) sent again as it was.
    void ExecReenviarPendente(int tipo);

    QDateEdit *edInicio = nullptr, *edFim = nullptr;
    QLineEdit *edLocalizar = nullptr, *edChaveAtual = nullptr;
    QTabBar* abas = nullptr;
    TGradeBS* grade = nullptr;
    QLabel* lbLocalizar = nullptr;
    QMenu* FMenuEventos = nullptr;
    TBotaoBS *btNovo = nullptr, *btAlterar = nullptr, *btCancelar = nullptr, *btRecuperar = nullptr, *btEncerrar = nullptr,
             *btImprimir = nullptr, *btEventos = nullptr, *btRelatorio = nullptr, *btEnviar = nullptr, *btFiltrar = nullptr;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    void Novo();
    void Alterar(int codigo);
    void Imprimir();
    void Encerrar();
    void Cancelar();
    void Recuperar();
    void Eventos();
    void AdicionarPendentes();
    void Relatorio();
    void Enviar();
    void AjustarColunas();
    // A click on a title: ordered and searched by that column.
    void OrdenarPor(int secao);
    void MostrarChaveAtual();
    void EnviarPagamento(bool alteracao);
    // The payment's data, asked one dialog at a time; false when one is cancelled.
    bool PedirPagamento(TPedidoPagamentoMDFe& pedido);
    // Runs an action, showing its refusal or failure in Portuguese.
    void Tentar(const QString& oque, const std::function<void()>& acao);
    TDados& d;
    TModeloConsulta* m_modelo = nullptr;
    bool m_incluir = true, m_editar = true, m_pesquisaPorParte = false;
    TOrdemConsoleCTe m_ordem;
    QElapsedTimer m_menuFechado;
};
