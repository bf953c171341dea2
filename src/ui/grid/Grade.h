#pragma once
// TGradeBS: the program's data grid, a table view over any item model drawn
// in the kit's style: striped rows with the current row marked, money and
// number texts by field kind and name, two-level titles, check-box columns,
// mapped columns, an empty-state text and a "+" corner that inserts a row.
#include "ui/grid/PinturaGrade.h"
#include "ui/kit/FonteDados.h"

#include <QLineEdit>
#include <functional>

#include <QHeaderView>
#include <QPointer>
#include <QStringList>
#include <QTableView>
#include <memory>
#include <optional>
#include <vector>

enum TModeloGrade { gmLista, gmCadastro };

class TGradeBS;

// The drawing settings of one column of the grid (one per model column).
class TColunaBS {
public:
    explicit TColunaBS(TGradeBS* grade, int indice) : m_grade(grade), m_indice(indice) {}
    int Indice() const { return m_indice; }
    // Field name of the model column (upper case as the model gives it).
    QString Campo() const;
    QString Titulo() const;
    void SetTitulo(const QString& t);
    bool Visivel() const;
    void SetVisivel(bool v);
    int Largura() const;
    void SetLargura(int w);
    // Qt::AlignLeft, AlignRight, AlignHCenter; 0 takes the field's own
    // (numbers right, the rest left).
    Qt::Alignment Alinhamento() const;
    // Field kind (from the model's header, else its first values), kept until
    // the model is reset.
    TTipoCampo Tipo() const;
    void EsquecerTipo() { m_tipo = TTipoCampo::Desconhecido; }
    void SetAlinhamento(Qt::Alignment a) { m_alinhamento = a; }

    bool Checkbox = false;
    QString ValorMarcado = QStringLiteral("S");
    QString ValorDesmarcado = QStringLiteral("N");
    // The map: stored codes and their texts (filled from ListaFonte when empty).
    mutable QStringList KeyList;
    mutable QStringList PickList;
    // Another data source the map or the live list comes from.
    QPointer<TFonteDados> ListaFonte;
    QString ListaChave, ListaTexto;
    bool ListaViva = false;
    QString ListaCampos;   // fields shown in the drop-down, ";"-separated
    int ListaLargura = 0;
    std::function<void(TColunaBS*)> OnEscolha;
    // A live list that filters its source itself: called with the editor's
    // text after each key, it answers the text to keep (it may refuse or
    // change characters) and leaves the source holding only the matches,
    // whose first row is then the one proposed.
    std::function<QString(TColunaBS*, const QString& digitado)> OnDigitar;
    bool Quebra = false;
    bool SomenteLeitura = false;   // never edited in the cell
    // Drawn as a link (blue, underlined); the pointer is a hand over its cells,
    // which the mouse never opens for editing (the keyboard does).
    bool Link = false;
    // A cell that acts on a click (painted by its form): the pointer is a
    // hand over it, without the link's drawing.
    bool Mao = false;
    QString Formato;        // display format of numbers (",0.00")
    Qt::Alignment AlinhamentoTitulo = Qt::AlignLeft;

    bool EhLookup() const;
    bool EhListaViva() const;
    bool TemMapa() const;
    void EncherDaLista() const;
    QString TextoDe(const QString& chave) const;
    QString ChaveDe(const QString& texto) const;
    bool Marcado(const QVariant& valor) const;

private:
    TGradeBS* m_grade;
    int m_indice;
    QString m_titulo;
    bool m_temTitulo = false;
    Qt::Alignment m_alinhamento = {};
    mutable TTipoCampo m_tipo = TTipoCampo::Desconhecido;
};

// Row of a live list for a typed text: the first whose text field begins
// with it (without case); with no match, the row of the previous key (-1).
int LinhaDaListaViva(const QAbstractItemModel* lista, int colTexto, int colChave, const QString& texto,
                     const QVariant& chaveAnterior);

// The in-place editor of a live-list column: typing searches the other data
// source in a drop-down; Enter picks, Esc leaves.
class QTableView;
class TEditorGradeBS : public QLineEdit {
    Q_OBJECT
public:
    TEditorGradeBS(TColunaBS* coluna, const QModelIndex& celula, QWidget* pai);
    ~TEditorGradeBS() override;
    bool Aberto() const { return m_aberto; }
    QVariant Chave() const { return m_chave; }
    QTableView* Lista() const { return m_lista; }
    void Abrir();
    void Fechar(bool escolher);
    void Sincronizar();

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    TColunaBS* m_coluna;
    QPersistentModelIndex m_celula;
    QPointer<QWidget> m_popup;
    QTableView* m_lista = nullptr;
    QVariant m_chave;
    bool m_aberto = false;
};

// Title row: single or two-level captions.
class TTitulosGradeBS : public QHeaderView {
    Q_OBJECT
public:
    explicit TTitulosGradeBS(TGradeBS* grade);
    // The run of adjacent visible columns sharing a column's group, in
    // viewport x and width.
    QRect FaixaDoGrupo(int coluna) const;

    QSize sizeHint() const override;

protected:
    void paintSection(QPainter* p, const QRect& r, int coluna) const override;

private:
    TGradeBS* m_grade;
};

// The colours a form gives one row (or one cell) of its grid.
struct TCorDaLinhaBS {
    TCor fundo = clBranco;
    TCor texto = Neutro::TextoEscuro;
    bool negrito = false;
    // Also on the current row (an action cell); otherwise the current row
    // keeps the grid's own colours.
    bool naLinhaAtual = false;
};

class TGradeBS : public QTableView {
    Q_OBJECT
public:
    // Asked for every cell drawn: the row's own colours (late, due today,
    // closed...), or nothing for the grid's striping.
    std::function<std::optional<TCorDaLinhaBS>(const QModelIndex& celula)> OnCorDaLinha;

    explicit TGradeBS(QWidget* pai = nullptr);
    ~TGradeBS() override;
    void setModel(QAbstractItemModel* modelo) override;
    using QTableView::edit;

    TModeloGrade Modelo() const { return m_modelo; }
    void SetModelo(TModeloGrade m);
    int AlturaLinha() const { return m_alturaLinha; }
    void SetAlturaLinha(int h);
    bool BotaoIncluir() const { return m_botaoIncluir; }
    void SetBotaoIncluir(bool v);
    QString TextoVazio() const { return m_textoVazio; }
    void SetTextoVazio(const QString& t);
    // The sorted column's title in blue, the others in bold (lists sorted by a title click).
    bool DestacarOrdenada() const { return m_destacarOrdenada; }
    void SetDestacarOrdenada(bool v) { m_destacarOrdenada = v; }
    // With the highlight on: only the sorted column's title in bold (and
    // blue), the others plain in dark grey.
    bool SoAOrdenadaEmNegrito() const { return m_soAOrdenadaEmNegrito; }
    void SetSoAOrdenadaEmNegrito(bool v) { m_soAOrdenadaEmNegrito = v; }
    // The colour of those plain titles (a list may name its own).
    TCor CorDosOutrosTitulos() const { return m_corDosOutrosTitulos; }
    void SetCorDosOutrosTitulos(TCor c) { m_corDosOutrosTitulos = c; }
    bool LinhaEmNegrito() const { return m_linhaEmNegrito; }
    void SetLinhaEmNegrito(bool v);
    bool EnterComoTab() const { return m_enterComoTab; }
    void SetEnterComoTab(bool v) { m_enterComoTab = v; }
    bool SomenteLeitura() const { return m_somenteLeitura; }
    void SetSomenteLeitura(bool v);
    // Whether the user may add rows ("+", Insert); off, the cells stay
    // editable but the grid's rows are only the ones its window loaded.
    bool Inclusao() const { return m_inclusao; }
    void SetInclusao(bool v);
    // The indicator column at the left (where the "+" corner sits).
    bool Indicador() const;
    void SetIndicador(bool v);

    int QtdColunas() const { return int(m_colunas.size()); }
    TColunaBS* Coluna(int i) const;
    TColunaBS* ColunaDoCampo(const QString& campo) const;
    // First visible column in display order (-1 none).
    int PrimeiraColunaVisivel() const;
    bool PodeInserir() const;
    // Whether any visible caption has a group ("Grupo|Sub").
    bool TitulosEmDoisNiveis() const;
    void AjustarAlturaDosTitulos();
    QString TextoDoEstadoVazio() const;
    void AlinharTitulosNumericos();

    void Inserir();
    // Toggles a check-box cell when it may be edited; answers whether it did.
    bool AlternarMarca(const QModelIndex& i);
    QWidget* CantoIncluir() const { return m_canto; }
    bool Editando() const { return state() == EditingState; }

signals:
    // After a cell is drawn, so a form can draw over it.
    void AoDesenharCelula(QPainter* p, const QRect& r, const QModelIndex& i);

protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void updateGeometries() override;
    bool edit(const QModelIndex& i, EditTrigger gatilho, QEvent* e) override;

private:
    void RecriarColunas();
    void AplicarAlturaLinha();
    TModeloGrade m_modelo = gmLista;
    int m_alturaLinha = 0;
    bool m_destacarOrdenada = false, m_soAOrdenadaEmNegrito = false;
    TCor m_corDosOutrosTitulos = 0x15191D;
    bool m_botaoIncluir = true, m_linhaEmNegrito = true, m_enterComoTab = false, m_somenteLeitura = false, m_inclusao = true;
    QString m_textoVazio;
    std::vector<std::unique_ptr<TColunaBS>> m_colunas;
    TTitulosGradeBS* m_titulos = nullptr;
    QWidget* m_canto = nullptr;
    bool m_ajustandoTitulo = false;
    bool m_maoNoLink = false;
};
