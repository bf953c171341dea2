#pragma once
// "Ordens de Serviço": the orders of the company in a period, narrowed by a
// situation tab (or a counter card) and a search on one column chosen by a
// click on its title (which also sorts), with the actions new, alter
// (reopening a finished order), bill, print, cancel, delete, view and
// WhatsApp; an action's button stays disabled while it runs.
#include "services/os/EdicaoOS.h"

#include <QWidget>

#include <functional>

class QDateEdit;
class QDialog;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabBar;
class TBotaoBS;
class TDados;
class TGradeBS;
class TModeloConsulta;
class TQuadroKanban;

class TfrmConsOS : public QWidget {
    Q_OBJECT
public:
    TfrmConsOS(TDados& dados, QWidget* dono = nullptr);

    void Recarregar();
    void Nova();
    void Alterar();
    void Faturar();
    void Cancelar();
    void Excluir();
    void Visualizar();
    void Imprimir();
    // Grid or board.
    void AlternarQuadro();
    void MontarQuadro();
    // A card dropped on the board's column of `letra`.
    void SoltarNoQuadro(int os, const QString& letra);
    bool PosicionarEm(int os);
    // A title click: that column becomes the search column and the order.
    void ClicarTitulo(int coluna);
    // "Enviar WhatsApp ao cliente..." of the grid's menu.
    void EnviarWhats();
    int OSAtual() const;
    QString SituacaoAtual() const;
    // The situation's name a row's tag shows.
    QString SituacaoNaLinha(int linha) const;
    // The editor each action opens; tests answer it instead of a person.
    std::function<void(QDialog&)> MostrarEditor;

    QLineEdit* edtLoc = nullptr;
    QDateEdit *cpDe = nullptr, *cpAte = nullptr;
    QTabBar* abas = nullptr;
    TGradeBS* dgOS = nullptr;
    QLabel *lblQtd = nullptr, *lblTotal = nullptr;
    QPushButton *cartaoOrcamento = nullptr, *cartaoAberta = nullptr, *cartaoConcluida = nullptr, *cartaoFaturada = nullptr,
                *cartaoCancelada = nullptr;
    TBotaoBS *btNova = nullptr, *btAlterar = nullptr, *btFaturar = nullptr, *btImprimir = nullptr, *btCancelar = nullptr,
             *btExcluir = nullptr, *btVisualizar = nullptr, *btKanban = nullptr, *btAtualizar = nullptr;
    TQuadroKanban* quadro = nullptr;
    int Coluna = 5;          // the search column
    int Ordem = 0;           // the sort column
    bool Descendente = true;

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void AbrirEditor(int os, int modo);
    void Mostrar(QDialog& editor);
    TFiltroListaOS Filtro() const;
    void AtualizarTitulos();
    void AtualizarCartoes(const TContadoresOS& c);
    void AtualizarResumo(const TFiltroListaOS& f);

    TDados& m_dados;
    TModeloConsulta* m_modelo = nullptr;
    bool m_incluir = false, m_editar = false, m_excluir = false;
};
