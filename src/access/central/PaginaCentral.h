#pragma once
// A page of the configuration centre: tabs of cards of option rows, each row
// bound to one column of one of the centre's six settings rows (named by its
// data source: dsEmpresa, dsParametros, dsConfig, dsRespTecnico, dsTerminal,
// dsSped). The centre binds the rows to its data module and registers their
// titles with the settings controller; what the user types goes straight into
// the row's edit buffer, so the pending counter sees it at once.
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QStackedWidget;
class TAbasBS;
class TCampoLista;
class TConfiguracoesController;
class TConsultaCompartilhada;
class TGrupoOpcoesBS;
class TOpcaoBS;
class TDados;
class TTransacao;
class TPainelBS;

// The footer of the centre's windows, for their vertical layouts (64 pixels, a line on top).
TPainelBS* RodapeDaJanela(QWidget* janela);
// Wraps an edit in the kit's field box at the height the centre's fields have.
class TCaixaCampo;
TCaixaCampo* CaixaDeCampo(QWidget* edit);


enum class TTipoCampoCentral { Marcar, Texto, Senha, Numero, Decimal, DecimalComSinal, Lista, Memo, Data };

// One option row bound to a column.
struct TCampoCentral {
    TOpcaoBS* opcao = nullptr;
    QWidget* controle = nullptr;   // QCheckBox, QLineEdit, QPlainTextEdit or TCampoLista
    QString fonte, campo;
    TTipoCampoCentral tipo = TTipoCampoCentral::Texto;
    QStringList chaves;            // stored values of a list's items (the items' texts when empty)
    QString ligado = QStringLiteral("S"), desligado = QStringLiteral("N");
    TConsultaCompartilhada* consulta = nullptr;   // set by the binding; null: unbound
};

// What a folder or file picker asks the user for.
struct TPedidoDisco {
    bool pasta = true;
    QString titulo;
    QString filtro;   // file pickers: "Descrição (*.ext)" entries separated by ";;"
    QString inicio;   // the folder it opens in
};
// Shows the picker; the chosen path, empty when cancelled.
using TEscolherNoDisco = std::function<QString(const TPedidoDisco&)>;

// Answers whether the logged user may use what a permission key guards.
using TPodeConfig = std::function<bool(const QString& aChave)>;
// Opens another screen of the main window by its menu-item name.
using TAbrirPorta = std::function<void(const QString& aMenu)>;

class TPaginaCentral : public QWidget {
    Q_OBJECT
public:
    TPaginaCentral(const QString& titulo, QWidget* pai = nullptr);
    QString Titulo() const { return m_titulo; }

    // Called by the centre after binding.
    virtual void Preparar(TConfiguracoesController& aControlador, TDados& aDados, const TAbrirPorta& aAbrirPorta);
    virtual void AplicarPermissao(const TPodeConfig& aPode);

    QList<TCampoCentral>& Campos() { return m_campos; }
    QList<TOpcaoBS*> Opcoes() const;
    // Shows every bound row's value in its control.
    void Carregar();
    // Selects the tab holding a widget.
    void MostrarAbaDe(QWidget* w);
    TAbasBS* Abas() const { return m_abas; }
    // Raised after the user changed a bound value.
    std::function<void()> AoMudar;
    // The program's folder and file pickers (tests answer in their place).
    TEscolherNoDisco EscolherNoDisco;
    // Puts a text into a bound column (edit state). Raises when the text is
    // longer than a text column holds.
    void PorTextoNoCampo(const QString& fonte, const QString& campo, const QString& texto);

protected:
    // Building blocks of the pages.
    QWidget* NovaAba(const QString& titulo, const QString& escopo);
    TGrupoOpcoesBS* NovoCartao(const QString& titulo, int colunas = 2);
    TCampoCentral& Marcar(const QString& titulo, const QString& fonte, const QString& campo, const QString& dica = {});
    TCampoCentral& Texto(const QString& titulo, const QString& fonte, const QString& campo, const QString& dica = {},
                         TTipoCampoCentral tipo = TTipoCampoCentral::Texto);
    TCampoCentral& Lista(const QString& titulo, const QString& fonte, const QString& campo, const QStringList& itens,
                         const QStringList& chaves = {}, const QString& dica = {});
    // A date row (empty allowed).
    TCampoCentral& Data(const QString& titulo, const QString& fonte, const QString& campo, const QString& dica = {});
    // A multi-line text row.
    TCampoCentral& Memo(const QString& titulo, const QString& fonte, const QString& campo, const QString& dica = {});
    // A row with a button (and an optional result label) that is no column.
    TOpcaoBS* Acao(const QString& titulo, const QString& legenda, const QString& dica, std::function<void()> aoClicar,
                   QLabel** resultado = nullptr);
    // A text row with a folder button in its field box.
    TCampoCentral& Pasta(const QString& titulo, const QString& fonte, const QString& campo, const QString& dica = {});
    // A text row with a file button; failures are shown titled `aviso`.
    TCampoCentral& Arquivo(const QString& titulo, const QString& fonte, const QString& campo, const TPedidoDisco& pedido,
                           const QString& aviso, const QString& dica = {});
    // A row that only explains (a tab without settings, a note).
    TOpcaoBS* Nota(const QString& titulo, const QString& texto);
    // Makes a tab read-only and says why in its scope label.
    void SomenteLeitura(QWidget* aba, const QString& motivo);
    // How the refusal of a text too long for its column starts and ends on this page.
    QString m_inicioLongo = QStringLiteral("O caminho escolhido tem ");
    QString m_fimLongo = QStringLiteral(".");
    TCampoCentral* CampoDe(const QString& campo);
    TConfiguracoesController* m_controlador = nullptr;
    TDados* m_dados = nullptr;
    TAbrirPorta m_abrirPorta;

private:
    TCampoCentral& Adicionar(TCampoCentral c);
    void BotaoNoCampo(TCampoCentral& c, const QString& dica, std::function<void(TCampoCentral&)> aoClicar);
    void EscolherNoCampo(const QString& campo, TPedidoDisco pedido, const QString& aviso);
    void Escrever(TCampoCentral& c);
    void Ligar(TCampoCentral& c);
    QString m_titulo;
    TAbasBS* m_abas;
    QStackedWidget* m_pilha;
    QList<QWidget*> m_conteudos;
    QWidget* m_conteudo = nullptr;
    TGrupoOpcoesBS* m_grupo = nullptr;
    QList<TCampoCentral> m_campos;
    bool m_carregando = false;
};

// The content of a tab: cards laid one under the other, the tab as high as they are.
class TColunaDeCartoes : public QWidget {
    Q_OBJECT
public:
    explicit TColunaDeCartoes(QWidget* pai = nullptr);
    void Adicionar(QWidget* w);
    void Arrumar();

protected:
    void resizeEvent(QResizeEvent*) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    QList<QWidget*> m_itens;
    bool m_arrumando = false;
};
