/*
 * Draws and edits a table whose column settings live in TColunaBS objects, one for each model
 * column and found by logical index. setModel and the model's reset and column signals go through
 * RecriarColunas, which keeps that list in step; painting, titles, mouse and keys then look
 * settings up with Coluna(i). TDelegadoGrade paints the cells and picks the editor: a combo box, a
 * line edit or TEditorGradeBS. The last opens a list while the user types, holds the matched row's
 * key in m_chave, and writes that row's text when Fechar(true) runs. The corner button, the Insert
 * key and the empty-grid text all depend on PodeInserir.
 */
#include "ui/grid/Grade.h"

#include "ui/kit/Campos.h"
#include "ui/kit/FonteDados.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>

#include <QComboBox>
#include <QEnterEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QStyledItemDelegate>

namespace {
// The type announced by the header wins; otherwise the first non-null value among the first 50
// rows decides. A column that is null in all of those rows stays Desconhecido, even if row 51 has
// a value.
TTipoCampo TipoDaColuna(const QAbstractItemModel* m, int c) {
    if (!m) return TTipoCampo::Desconhecido;
    const QVariant t = m->headerData(c, Qt::Horizontal, RoleTipoDoCampo);
    if (t.isValid() && TTipoCampo(t.toInt()) != TTipoCampo::Desconhecido) return TTipoCampo(t.toInt());
    for (int r = 0; r < std::min(m->rowCount(), 50); ++r) {
        const QVariant v = m->index(r, c).data(Qt::EditRole);
        if (!v.isNull()) return TipoDoValor(v);
    }
    return TTipoCampo::Desconhecido;
}

// Formatting comes before the map, so the entries of KeyList are compared with the formatted text
// and not with the raw value. With a key "2" mapped to "Pago", a value that formats as "2" shows
// "Pago"; one that formats as "2,00" finds no key and shows as it is.
QString TextoDaCelula(const TColunaBS* c, const QVariant& v) {
    const QString texto = TextoDeExibicao(v, TipoDoValor(v), c->Formato);
    return c->TemMapa() ? c->TextoDe(texto) : texto;
}

// Paints cells and creates their editors from the settings of the column. It holds no state
// besides the grid, so a changed setting takes effect at the next paint or edit.
class TDelegadoGrade : public QStyledItemDelegate {
public:
    explicit TDelegadoGrade(TGradeBS* g) : QStyledItemDelegate(g), m_grade(g) {}

    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        p->save();
        p->setFont(m_grade->font());
        // The first column is taken in visual order, so the value 0 moves to another column when
        // the user drags or hides the leading one.
        const int colunaDeDados = i.column() == m_grade->PrimeiraColunaVisivel() ? 0 : 1;
        const bool atual = EhLinhaAtual(m_grade, i);
        TFundoDaLinha f = PintarFundoDaLinha(*p, o.rect, colunaDeDados, SemRegistros(i.model()), atual, false, i.row() + 1,
                                             m_grade->LinhaEmNegrito());
        // A colour from OnCorDaLinha replaces the background already painted. On the current row
        // it applies only when naLinhaAtual is set, so by default the usual highlight stays
        // visible there.
        if (m_grade->OnCorDaLinha && !SemRegistros(i.model()))
            if (const std::optional<TCorDaLinhaBS> cor = m_grade->OnCorDaLinha(i); cor && (!atual || cor->naLinhaAtual)) {
                p->fillRect(o.rect, QCor(cor->fundo));
                // The fill above has covered the current-row mark, so it is drawn again on top.
                if (f.marca) MarcarLinhaAtual(*p, o.rect);
                f.texto = cor->texto;
                p->setPen(QCor(f.texto));
                QFont fonte = p->font();
                fonte.setBold(cor->negrito);
                p->setFont(fonte);
            }
        // Drawn after both backgrounds, or the row colour would hide the separator.
        p->fillRect(QRect(o.rect.left(), o.rect.bottom(), o.rect.width(), 1), QCor(Neutro::Linha));
        const TColunaBS* c = m_grade->Coluna(i.column());
        const QVariant v = i.data(Qt::EditRole);
        // The order of the branches sets the precedence: a check box column ignores Link, Quebra
        // and its map, and a link column keeps its blue even on a row with its own colour.
        if (c->Checkbox) {
            const bool marcado = c->Marcado(v);
            p->setFont(TemFonteDeIcones() ? FonteDeIcones(16) : FonteDoTexto(16));
            p->setPen(QCor(marcado ? Neutro::Azul : Neutro::TextoApagado));
            p->drawText(o.rect, Qt::AlignCenter,
                        marcado ? GlifoOuAlternativa(QString(QChar(0xE73A)), QString(QChar(0x2611)))
                                : GlifoOuAlternativa(QString(QChar(0xE739)), QString(QChar(0x2610))));
        } else if (c->Link) {
            QFont fonte = p->font();
            fonte.setUnderline(true);
            p->setFont(fonte);
            p->setPen(QCor(Neutro::Azul));
            const QRect r = o.rect.adjusted(2, 2, -2, -2);
            const QString texto = TextoDaCelula(c, v);
            if (c->Quebra) p->drawText(r, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, texto);
            else p->drawText(r, Qt::AlignLeft | Qt::AlignVCenter, p->fontMetrics().elidedText(texto, Qt::ElideRight, r.width()));
        } else if (c->Quebra || c->TemMapa()) {
            const QRect r = o.rect.adjusted(2, 2, -2, -2);
            const int h = int(c->Alinhamento() & Qt::AlignHorizontal_Mask);
            const QString texto = TextoDaCelula(c, v);
            p->setPen(QCor(f.texto));
            if (c->Quebra) {
                p->drawText(r, h | Qt::AlignTop | Qt::TextWordWrap, texto);
            } else {
                p->drawText(r, h | Qt::AlignVCenter | Qt::TextSingleLine,
                            p->fontMetrics().elidedText(texto, Qt::ElideRight, r.width()));
            }
        } else if (m_grade->Modelo() == gmLista) {
            DesenharCelulaFormatada(*p, o.rect, v, c->Campo(), c->Alinhamento(), c->Formato, f.texto);
        } else {
            DesenharCelulaNumerica(*p, o.rect, v, c->Alinhamento(), c->Formato, f.texto);
        }
        // Restored before the signal, so handlers get the painter without this cell's font and pen
        // and can draw over the finished cell.
        p->restore();
        emit m_grade->AoDesenharCelula(p, o.rect, i);
    }

    // Returning null means the cell gets no editor. A live list is tested before the map, and a
    // column with a map gets an editable combo box, so text outside PickList can be typed too;
    // setModelData then stores it unchanged.
    QWidget* createEditor(QWidget* pai, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        TColunaBS* c = m_grade->Coluna(i.column());
        if (c->Checkbox || c->SomenteLeitura) return nullptr;
        if (c->EhListaViva() && !m_grade->SomenteLeitura()) return new TEditorGradeBS(c, i, pai);
        if (c->EhLookup()) c->EncherDaLista();   // rebuilt before every edit
        if (c->TemMapa()) {
            auto combo = new QComboBox(pai);
            combo->addItems(c->PickList);
            combo->setEditable(true);
            return combo;
        }
        auto edit = new QLineEdit(pai);
        edit->setFrame(false);
        Q_UNUSED(o);
        return edit;
    }

    // TEditorGradeBS is a QLineEdit, so the second branch fills it as well. The editor starts with
    // the displayed text, mapped and formatted, not with the raw value.
    void setEditorData(QWidget* editor, const QModelIndex& i) const override {
        const TColunaBS* c = m_grade->Coluna(i.column());
        const QString texto = TextoDaCelula(c, i.data(Qt::EditRole));
        if (auto combo = qobject_cast<QComboBox*>(editor)) combo->setCurrentText(texto);
        else if (auto edit = qobject_cast<QLineEdit*>(editor)) edit->setText(texto);
    }

    // Reverses the map before writing: the combo's text goes back to its key, and text with no key
    // is written as typed. Empty text becomes a null value instead of an empty string.
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override {
        const TColunaBS* c = m_grade->Coluna(i.column());
        QString texto;
        if (auto combo = qobject_cast<QComboBox*>(editor)) texto = combo->currentText();
        else if (auto edit = qobject_cast<QLineEdit*>(editor)) texto = edit->text();
        if (c->TemMapa()) texto = c->ChaveDe(texto);
        m->setData(i, texto.isEmpty() ? QVariant() : QVariant(texto), Qt::EditRole);
    }

    // Runs before the editor sees its keys. With EnterComoTab on, Enter stores the text and moves
    // on to edit the next cell; other events go to the standard delegate handling.
    bool eventFilter(QObject* o, QEvent* e) override {
        // An open live list takes Enter and Esc itself.
        if (auto viva = qobject_cast<TEditorGradeBS*>(o); viva && viva->Aberto() && e->type() == QEvent::KeyPress)
            return false;
        if (e->type() == QEvent::KeyPress && m_grade->EnterComoTab()) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Return || k == Qt::Key_Enter) {
                auto editor = qobject_cast<QWidget*>(o);
                // Commit must come before close: closing gives the editor up, and the typed text
                // would be lost with it.
                emit const_cast<TDelegadoGrade*>(this)->commitData(editor);
                emit const_cast<TDelegadoGrade*>(this)->closeEditor(editor, EditNextItem);
                return true;
            }
        }
        return QStyledItemDelegate::eventFilter(o, e);
    }

private:
    TGradeBS* m_grade;
};

// The indicator column: fixed colour, a small arrow on the current row.
class TIndicadorGrade : public QHeaderView {
public:
    explicit TIndicadorGrade(TGradeBS* g) : QHeaderView(Qt::Vertical, g), m_grade(g) {
        setFixedWidth(12);
        setSectionResizeMode(QHeaderView::Fixed);
        setMinimumSectionSize(8);
    }

protected:
    void paintSection(QPainter* p, const QRect& r, int linha) const override {
        p->fillRect(r, QCor(Neutro::Rodape));
        p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QCor(Neutro::Linha));
        // The arrow is 5 pixels wide and 8 high around the row's middle. For a section at left 0
        // whose centre is y = 9, its points are (3, 5), (8, 9) and (3, 13).
        if (m_grade->currentIndex().isValid() && m_grade->currentIndex().row() == linha) {
            QPolygon seta;
            const int y = r.center().y();
            seta << QPoint(r.left() + 3, y - 4) << QPoint(r.left() + 8, y) << QPoint(r.left() + 3, y + 4);
            p->setPen(Qt::NoPen);
            p->setBrush(QCor(Neutro::TextoApagado));
            p->drawPolygon(seta);
        }
    }

private:
    TGradeBS* m_grade;
};

// The "+" corner over the indicator column.
class TCantoIncluir : public QWidget {
public:
    explicit TCantoIncluir(TGradeBS* g) : QWidget(g), m_grade(g) {
        setCursor(Qt::PointingHandCursor);
        setToolTip(QStringLiteral("Incluir um item (Insert)"));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), QCor(Neutro::Rodape));
        p.setFont(FonteDoTexto(17, true));
        p.setPen(QCor(Neutro::Azul));
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("+"));
    }
    void mousePressEvent(QMouseEvent* e) override {
        if (e->button() == Qt::LeftButton) m_grade->Inserir();
    }

private:
    TGradeBS* m_grade;
};
}

// ---- Column ------------------------------------------------------------

QString TColunaBS::Campo() const { return NomeDoCampo(m_grade->model(), m_indice); }

// The flag, not the text, tells whether a title was set, so an empty title given on purpose stays
// empty instead of falling back to the field name.
QString TColunaBS::Titulo() const { return m_temTitulo ? m_titulo : Campo(); }

// The height is worked out again because a "|" in the new title can add or remove the second title
// level.
void TColunaBS::SetTitulo(const QString& t) {
    m_titulo = t;
    m_temTitulo = true;
    m_grade->AjustarAlturaDosTitulos();
    m_grade->horizontalHeader()->viewport()->update();
}

bool TColunaBS::Visivel() const { return !m_grade->isColumnHidden(m_indice); }

// Hiding the last visible column with a "|" in its title brings the title bar back to one level,
// hence the new height.
void TColunaBS::SetVisivel(bool v) {
    if (v == Visivel()) return;
    m_grade->setColumnHidden(m_indice, !v);
    m_grade->AjustarAlturaDosTitulos();
}

int TColunaBS::Largura() const { return m_grade->columnWidth(m_indice); }
void TColunaBS::SetLargura(int w) { m_grade->setColumnWidth(m_indice, w); }

// Cached once known. While the type is unknown, as with an empty model, each call looks again, so
// the first rows to arrive can settle it. RecriarColunas clears the cache.
TTipoCampo TColunaBS::Tipo() const {
    if (m_tipo == TTipoCampo::Desconhecido) m_tipo = TipoDaColuna(m_grade->model(), m_indice);
    return m_tipo;
}

// An alignment set on the column wins; zero means "by type", which puts decimals and integers on
// the right and the rest on the left.
Qt::Alignment TColunaBS::Alinhamento() const {
    if (m_alinhamento) return m_alinhamento;
    const TTipoCampo t = Tipo();
    return EhCampoDecimal(t) || t == TTipoCampo::Inteiro ? Qt::AlignRight : Qt::AlignLeft;
}

// A lookup and a live list need the same three list settings and differ by ListaViva, so a column
// is never both. The lookup copies the list into KeyList and PickList; the live list reads its
// source while the editor is open.
bool TColunaBS::EhLookup() const {
    return !ListaViva && ListaFonte && !ListaChave.isEmpty() && !ListaTexto.isEmpty();
}

bool TColunaBS::EhListaViva() const {
    return ListaViva && ListaFonte && !ListaChave.isEmpty() && !ListaTexto.isEmpty() && !Campo().isEmpty() &&
           !SomenteLeitura;
}

// Not a plain test: for a lookup with no keys yet, it loads them first. If the source has no rows,
// the answer is false and the next call tries again.
bool TColunaBS::TemMapa() const {
    if (KeyList.isEmpty() && EhLookup()) EncherDaLista();
    return !KeyList.isEmpty();
}

// Fills two parallel lists in which position r is the same source row in both; TextoDe and ChaveDe
// depend on that. When either field is not found, the previous lists are kept.
void TColunaBS::EncherDaLista() const {
    const QAbstractItemModel* m = ListaFonte ? ListaFonte->Modelo() : nullptr;
    const int cc = ::ColunaDoCampo(m, ListaChave), ct = ::ColunaDoCampo(m, ListaTexto);
    if (cc < 0 || ct < 0) return;
    KeyList.clear();
    PickList.clear();
    for (int r = 0; r < m->rowCount(); ++r) {
        PickList.append(m->index(r, ct).data(Qt::EditRole).toString());
        KeyList.append(m->index(r, cc).data(Qt::EditRole).toString());
    }
}

// With keys "1", "2" and texts "Sim", "Não", the key "2" gives "Não" and "9" gives "9". The size
// check covers a PickList shorter than KeyList.
QString TColunaBS::TextoDe(const QString& chave) const {
    const int i = int(KeyList.indexOf(chave));
    return i >= 0 && i < PickList.size() ? PickList[i] : chave;
}

// When two entries share a text, the first one's key is returned, so texts should be unique in a
// list that is edited.
QString TColunaBS::ChaveDe(const QString& texto) const {
    const int i = int(PickList.indexOf(texto));
    return i >= 0 && i < KeyList.size() ? KeyList[i] : texto;
}

// A real boolean is taken as it is; other values count as ticked when their text equals
// ValorMarcado, whatever the case. Null is never ticked.
bool TColunaBS::Marcado(const QVariant& valor) const {
    if (valor.metaType().id() == QMetaType::Bool) return valor.toBool();
    return !valor.isNull() && valor.toString().compare(ValorMarcado, Qt::CaseInsensitive) == 0;
}

// ---- Titles ------------------------------------------------------------

TTitulosGradeBS::TTitulosGradeBS(TGradeBS* grade) : QHeaderView(Qt::Horizontal, grade), m_grade(grade) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The strip past the last title keeps the title colour.
    QPalette pal = palette();
    for (auto papel : {QPalette::Window, QPalette::Base, QPalette::Button}) pal.setColor(papel, QCor(Neutro::Rodape));
    setPalette(pal);
    setAutoFillBackground(true);
    viewport()->setAutoFillBackground(true);
}

// Finds the whole band shared by neighbouring titles of one group, walking left and then right in
// visual order. Hidden columns are skipped and do not split a group; a different group ends it.
// With three grouped columns of 80, 60 and 100 starting at x = 0, the middle one gives x = 80 - 80
// = 0 and width 60 + 80 + 100 = 240.
QRect TTitulosGradeBS::FaixaDoGrupo(int coluna) const {
    const QString grupo = SepararTitulo(m_grade->Coluna(coluna)->Titulo()).grupo;
    int x = sectionViewportPosition(coluna), w = sectionSize(coluna);
    const int v = visualIndex(coluna);
    for (int k = v - 1; k >= 0; --k) {
        const int c = logicalIndex(k);
        if (isSectionHidden(c)) continue;
        if (SepararTitulo(m_grade->Coluna(c)->Titulo()).grupo != grupo) break;
        x -= sectionSize(c);
        w += sectionSize(c);
    }
    for (int k = v + 1; k < count(); ++k) {
        const int c = logicalIndex(k);
        if (isSectionHidden(c)) continue;
        if (SepararTitulo(m_grade->Coluna(c)->Titulo()).grupo != grupo) break;
        w += sectionSize(c);
    }
    return QRect(x, 0, w, height());
}

// With a font 16 pixels high, one level takes 26 and two levels take 40. AjustarAlturaDosTitulos
// applies the result, so it has to be called after anything that changes the levels.
QSize TTitulosGradeBS::sizeHint() const {
    QSize s = QHeaderView::sizeHint();
    const QFontMetrics fm(font());
    s.setHeight(m_grade->TitulosEmDoisNiveis() ? 2 * fm.height() + 8 : fm.height() + 10);
    return s;
}


void TTitulosGradeBS::paintSection(QPainter* p, const QRect& r, int coluna) const {
    p->save();
    // The group name is drawn over a band wider than this section. Each section of the group draws
    // the same text at the same place, and the clip lets through just its own slice, so together
    // they form one centred name.
    p->setClipRect(r);
    p->fillRect(r, QCor(Neutro::Rodape));
    p->fillRect(QRect(r.left(), r.bottom(), r.width(), 1), QCor(Neutro::Linha));
    p->setFont(font());
    p->setPen(QCor(Neutro::TextoEscuro));
    // The sorted title is bold and blue. The others are bold as well, unless SoAOrdenadaEmNegrito
    // is on; then they keep the normal weight and take the colour from CorDosOutrosTitulos.
    if (m_grade->DestacarOrdenada()) {
        const bool ordenada = isSortIndicatorShown() && sortIndicatorSection() == coluna;
        QFont negrito = font();
        negrito.setBold(true);
        if (ordenada || !m_grade->SoAOrdenadaEmNegrito()) p->setFont(negrito);
        if (ordenada) p->setPen(QCor(Neutro::Azul));
        else if (m_grade->SoAOrdenadaEmNegrito()) p->setPen(QCor(m_grade->CorDosOutrosTitulos()));
    }
    const TColunaBS* c = m_grade->Coluna(coluna);
    const TTituloDividido t = SepararTitulo(c->Titulo());
    const Qt::Alignment a = c->AlinhamentoTitulo;
    const QRect texto = (a & Qt::AlignRight) ? r.adjusted(0, 0, -3, 0)
                        : (a & Qt::AlignHCenter) ? r
                                                 : r.adjusted(2, 0, 0, 0);
    const int h = int(a & Qt::AlignHorizontal_Mask);
    if (m_grade->TitulosEmDoisNiveis() && t.dividido) {
        // For a section 40 high starting at 0, the split is at 20: the group uses 0 to 19, the
        // column's own title 20 to 39, and the dividing line is at 20.
        const int meio = r.top() + r.height() / 2;
        QRect sub = texto;
        sub.setTop(meio);
        p->drawText(sub, h | Qt::AlignVCenter | Qt::TextSingleLine, t.sub);
        QRect faixa = FaixaDoGrupo(coluna);
        faixa.setBottom(meio - 1);
        p->drawText(faixa, Qt::AlignCenter | Qt::TextSingleLine, t.grupo);
        p->fillRect(QRect(r.left(), meio, r.width(), 1), QCor(Neutro::Linha));
    } else {
        p->drawText(texto, h | Qt::AlignVCenter | Qt::TextSingleLine, t.dividido ? t.sub : c->Titulo());
    }
    p->restore();
}

// ---- Grid --------------------------------------------------------------

TGradeBS::TGradeBS(QWidget* pai) : QTableView(pai) {
    m_titulos = new TTitulosGradeBS(this);
    setHorizontalHeader(m_titulos);
    setVerticalHeader(new TIndicadorGrade(this));
    setItemDelegate(new TDelegadoGrade(this));
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setCornerButtonEnabled(false);
    setMouseTracking(true);   // the hand over link cells
    setSortingEnabled(true);
    // Must follow setSortingEnabled, which turns the indicator on.
    horizontalHeader()->setSortIndicatorShown(false);
    setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                    QAbstractItemView::AnyKeyPressed);
    EstilizarGrade(this);
    m_canto = new TCantoIncluir(this);
    m_canto->hide();
    AplicarAlturaLinha();
    VisivelComoNoForm(this);
}

TGradeBS::~TGradeBS() = default;

// The order matters: the old model is cut off first, the base class then installs the new model,
// and only after that can the columns be rebuilt from it. A null model leaves the grid with no
// columns.
void TGradeBS::setModel(QAbstractItemModel* modelo) {
    if (model()) model()->disconnect(this);
    QTableView::setModel(modelo);
    RecriarColunas();
    if (modelo) {
        connect(modelo, &QAbstractItemModel::modelReset, this, [this] {
            RecriarColunas();
            if (m_modelo == gmLista) AlinharTitulosNumericos();
        });
        connect(modelo, &QAbstractItemModel::columnsInserted, this, &TGradeBS::RecriarColunas);
        connect(modelo, &QAbstractItemModel::columnsRemoved, this, &TGradeBS::RecriarColunas);
        // The first row added or the last one removed also switches the empty-grid text, so the
        // whole viewport is repainted.
        auto atualizar = [this] { updateGeometries(); viewport()->update(); };
        connect(modelo, &QAbstractItemModel::rowsInserted, this, atualizar);
        connect(modelo, &QAbstractItemModel::rowsRemoved, this, atualizar);
        if (m_modelo == gmLista) AlinharTitulosNumericos();
    }
    // The base setModel creates a new selection model, so this connection has to be made again
    // each time and after that call. The rows and the indicator arrow are on separate widgets, and
    // both need a repaint when the current row changes.
    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        viewport()->update();
        verticalHeader()->viewport()->update();
    });
}

// Settings follow the position, not the field name. Going from 5 columns to 3 drops the last two
// objects and keeps the first three, so pointers to those stay valid while pointers to the dropped
// ones do not. Types are forgotten because the same position may now hold another field.
void TGradeBS::RecriarColunas() {
    const int n = model() ? model()->columnCount() : 0;
    // Settings of existing columns survive a reload of the same fields.
    while (int(m_colunas.size()) > n) m_colunas.pop_back();
    for (auto& c : m_colunas) c->EsquecerTipo();
    while (int(m_colunas.size()) < n) m_colunas.push_back(std::make_unique<TColunaBS>(this, int(m_colunas.size())));
    AjustarAlturaDosTitulos();
    updateGeometries();
}

// Null for an index out of range, including the -1 of a field that was not found.
TColunaBS* TGradeBS::Coluna(int i) const {
    return i >= 0 && i < int(m_colunas.size()) ? m_colunas[size_t(i)].get() : nullptr;
}

TColunaBS* TGradeBS::ColunaDoCampo(const QString& campo) const {
    const int c = ::ColunaDoCampo(model(), campo);
    return Coluna(c);
}

// Goes by visual order, so it follows columns the user has moved, and returns the logical index;
// -1 when all are hidden.
int TGradeBS::PrimeiraColunaVisivel() const {
    for (int k = 0; k < horizontalHeader()->count(); ++k) {
        const int c = horizontalHeader()->logicalIndex(k);
        if (!isColumnHidden(c)) return c;
    }
    return -1;
}

void TGradeBS::SetModelo(TModeloGrade m) {
    m_modelo = m;
    if (m == gmLista) AlinharTitulosNumericos();
    viewport()->update();
}

void TGradeBS::SetAlturaLinha(int h) {
    m_alturaLinha = h;
    AplicarAlturaLinha();
}

// A height of zero or less means "from the font": 16 pixels of text give rows of 22. The section
// minimum never exceeds the row height: a height of 6 sets it to 6, a height of 20 to 8.
void TGradeBS::AplicarAlturaLinha() {
    const int h = m_alturaLinha > 0 ? m_alturaLinha : QFontMetrics(font()).height() + 6;
    verticalHeader()->setMinimumSectionSize(std::min(h, 8));
    verticalHeader()->setDefaultSectionSize(h);
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
}

// Like the button and read-only setters below, this changes the result of PodeInserir, so the
// corner is laid out again and the empty-grid text redrawn.
void TGradeBS::SetInclusao(bool v) {
    m_inclusao = v;
    updateGeometries();
    viewport()->update();
}

void TGradeBS::SetBotaoIncluir(bool v) {
    m_botaoIncluir = v;
    updateGeometries();
    viewport()->update();
}

void TGradeBS::SetTextoVazio(const QString& t) {
    m_textoVazio = t;
    viewport()->update();
}

void TGradeBS::SetLinhaEmNegrito(bool v) {
    m_linhaEmNegrito = v;
    viewport()->update();
}

void TGradeBS::SetSomenteLeitura(bool v) {
    m_somenteLeitura = v;
    updateGeometries();
    viewport()->update();
}

// isVisible is false until the window is shown, even for a header that will appear; isHidden tells
// the two cases apart.
bool TGradeBS::Indicador() const { return verticalHeader()->isVisible() || !verticalHeader()->isHidden(); }
void TGradeBS::SetIndicador(bool v) {
    verticalHeader()->setVisible(v);
    updateGeometries();
}

// All of these must agree: insertion is on, some edit trigger is set, the grid is not read-only,
// and there is a model whose "SomenteLeitura" property is not true. A model without that property
// counts as writable.
bool TGradeBS::PodeInserir() const {
    if (!m_inclusao || editTriggers() == QAbstractItemView::NoEditTriggers || m_somenteLeitura || !model()) return false;
    return !model()->property("SomenteLeitura").toBool();
}

bool TGradeBS::TitulosEmDoisNiveis() const {
    if (horizontalHeader()->isHidden()) return false;
    for (const auto& c : m_colunas)
        if (c->Visivel() && c->Titulo().contains(QLatin1Char('|'))) return true;
    return false;
}

// Setting the height can lead to a new layout that calls this again; the flag stops that loop.
void TGradeBS::AjustarAlturaDosTitulos() {
    if (m_ajustandoTitulo || !m_titulos) return;
    m_ajustandoTitulo = true;
    m_titulos->setFixedHeight(m_titulos->sizeHint().height());
    m_ajustandoTitulo = false;
}

QString TGradeBS::TextoDoEstadoVazio() const { return TextoDoVazio(m_textoVazio, PodeInserir(), m_botaoIncluir); }

// Sets titles over numeric-like columns: money to the right, the others centred. Times and
// left-aligned columns are left alone. It runs again at each model reset in gmLista, so an
// AlinhamentoTitulo set by hand on such a column is replaced then.
void TGradeBS::AlinharTitulosNumericos() {
    if (!model()) return;
    for (const auto& c : m_colunas) {
        const TTipoCampo t = c->Tipo();
        if (!(EhCampoAlinhavel(t) && t != TTipoCampo::Hora) || (c->Alinhamento() & Qt::AlignLeft)) continue;
        c->AlinhamentoTitulo = EhCampoMonetario(c->Campo(), t) ? Qt::AlignRight : Qt::AlignHCenter;
    }
    horizontalHeader()->viewport()->update();
}

// Adds the row at the end, then goes to the first visible column that is not read-only, in visual
// order. A check box cell becomes current without an editor. If no column qualifies, the row is
// still added but the current cell does not move.
void TGradeBS::Inserir() {
    if (!PodeInserir()) return;
    setFocus();
    const int linha = model()->rowCount();
    if (!model()->insertRow(linha)) return;
    for (int k = 0; k < horizontalHeader()->count(); ++k) {
        const int c = horizontalHeader()->logicalIndex(k);
        if (isColumnHidden(c) || Coluna(c)->SomenteLeitura) continue;
        const QModelIndex i = model()->index(linha, c);
        setCurrentIndex(i);
        if (!Coluna(c)->Checkbox) QTableView::edit(i);
        return;
    }
}

// Returns whether the model took the new value. Booleans stay booleans; other values swap between
// the column's two values. With "S" for ticked and "N" for unticked, "s" becomes "N", while null
// or any other text becomes "S".
bool TGradeBS::AlternarMarca(const QModelIndex& i) {
    const TColunaBS* c = Coluna(i.column());
    if (!c || !c->Checkbox || m_somenteLeitura || c->SomenteLeitura) return false;
    if (!(model()->flags(i) & Qt::ItemIsEditable)) return false;
    const QVariant v = i.data(Qt::EditRole);
    const QVariant novo = v.metaType().id() == QMetaType::Bool ? QVariant(!v.toBool())
                          : c->Marcado(v)                      ? QVariant(c->ValorDesmarcado)
                                                               : QVariant(c->ValorMarcado);
    return model()->setData(i, novo, Qt::EditRole);
}

bool TGradeBS::edit(const QModelIndex& i, EditTrigger gatilho, QEvent* e) {
    const TColunaBS* c = Coluna(i.column());
    // The mouse follows a link: its cell is edited from the keyboard only.
    if (c && c->Link &&
        (gatilho == QAbstractItemView::CurrentChanged || gatilho == QAbstractItemView::SelectedClicked ||
         gatilho == QAbstractItemView::DoubleClicked))
        return false;
    // Check boxes change through AlternarMarca, so no editor opens for them by double click or
    // typing. What passes here still depends on the grid's triggers and the model's item flags.
    if (gatilho != QAbstractItemView::CurrentChanged && gatilho != QAbstractItemView::SelectedClicked &&
        gatilho != QAbstractItemView::NoEditTriggers && c && (c->Checkbox || c->SomenteLeitura || m_somenteLeitura))
        return false;
    return QTableView::edit(i, gatilho, e);
}

// One click on a check box cell both selects and toggles it. The base handler is skipped, so the
// same press cannot also start an edit or a selection.
void TGradeBS::mousePressEvent(QMouseEvent* e) {
    const QModelIndex i = indexAt(e->position().toPoint());
    if (e->button() == Qt::LeftButton && i.isValid() && Coluna(i.column()) && Coluna(i.column())->Checkbox) {
        setCurrentIndex(i);
        AlternarMarca(i);
        return;
    }
    QTableView::mousePressEvent(e);
}

void TGradeBS::mouseMoveEvent(QMouseEvent* e) {
    const QModelIndex i = indexAt(e->position().toPoint());
    const TColunaBS* c = i.isValid() ? Coluna(i.column()) : nullptr;
    // Covers columns marked Mao as well as links, and leaves the plain cursor on an empty grid.
    // The cursor is touched only when this answer changes, not at each move.
    const bool link = c && !SemRegistros(model()) && (c->Link || c->Mao);
    if (link != m_maoNoLink) {
        m_maoNoLink = link;
        if (link) viewport()->setCursor(Qt::PointingHandCursor);
        else viewport()->unsetCursor();
    }
    QTableView::mouseMoveEvent(e);
}

void TGradeBS::keyPressEvent(QKeyEvent* e) {
    const QModelIndex atual = currentIndex();
    if (e->key() == Qt::Key_Space && e->modifiers() == Qt::NoModifier && atual.isValid() &&
        Coluna(atual.column())->Checkbox) {
        // The key ends here even when the toggle is refused; otherwise Space would go on to the
        // base class as typing.
        AlternarMarca(atual);
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && m_enterComoTab) {
        // Acts when no editor has the focus; inside an open editor, the delegate's eventFilter
        // handles Enter.
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QTableView::keyPressEvent(&tab);
        return;
    }
    // Unlike Inserir, this puts the new row at the current position, pushing the current one down,
    // and opens no editor. With no current cell the row goes in at 0.
    if (e->key() == Qt::Key_Insert && PodeInserir()) {
        const int linha = atual.isValid() ? atual.row() : 0;
        if (model()->insertRow(linha)) {
            const int c = PrimeiraColunaVisivel();
            if (c >= 0) setCurrentIndex(model()->index(linha, c));
        }
        return;
    }
    QTableView::keyPressEvent(e);
}

void TGradeBS::updateGeometries() {
    QTableView::updateGeometries();
    // The base class can ask for a layout while the constructor is still running, before the
    // corner exists.
    if (!m_canto) return;
    const bool mostra = Indicador() && !horizontalHeader()->isHidden() && m_botaoIncluir && PodeInserir();
    if (mostra) {
        const int f = frameWidth();
        m_canto->setGeometry(f, f, verticalHeader()->width(), horizontalHeader()->height());
        m_canto->raise();
    }
    m_canto->setVisible(mostra);
}

void TGradeBS::paintEvent(QPaintEvent* e) {
    QTableView::paintEvent(e);
    // The text is drawn over the finished, empty table, and left out when there are fewer than 20
    // pixels of height for it.
    if (!SemRegistros(model()) || viewport()->height() < 20) return;
    QPainter p(viewport());
    p.setFont(font());
    p.setPen(QCor(Neutro::TextoApagado));
    p.drawText(viewport()->rect(), Qt::AlignCenter, TextoDoEstadoVazio());
}

// ---- Live list ---------------------------------------------------------

int LinhaDaListaViva(const QAbstractItemModel* lista, int colTexto, int colChave, const QString& texto,
                     const QVariant& chaveAnterior) {
    // First looks for a row whose text starts with what was typed, ignoring case and outer spaces,
    // then falls back to the row of the previous key. With "Ana" and "Bruno", "br" gives 1; "x"
    // gives 0 if Ana's key was the last one, or -1 with no previous key. Empty text matches row 0
    // of a list that has rows.
    if (!lista || colTexto < 0) return -1;
    const QString t = texto.trimmed();
    for (int r = 0; r < lista->rowCount(); ++r)
        if (lista->index(r, colTexto).data(Qt::EditRole).toString().startsWith(t, Qt::CaseInsensitive)) return r;
    if (colChave < 0 || !chaveAnterior.isValid()) return -1;
    for (int r = 0; r < lista->rowCount(); ++r)
        if (lista->index(r, colChave).data(Qt::EditRole) == chaveAnterior) return r;
    return -1;
}

TEditorGradeBS::TEditorGradeBS(TColunaBS* coluna, const QModelIndex& celula, QWidget* pai)
    : QLineEdit(pai), m_coluna(coluna), m_celula(celula) {
    setFrame(false);
}

TEditorGradeBS::~TEditorGradeBS() { Fechar(false); }

void TEditorGradeBS::Abrir() {
    if (m_aberto || !m_coluna->ListaFonte || !m_coluna->ListaFonte->Modelo()) return;
    QAbstractItemModel* modelo = m_coluna->ListaFonte->Modelo();
    // A window that never takes the focus: typing stays in the editor.
    m_popup = new QWidget(this, Qt::ToolTip | Qt::FramelessWindowHint);
    m_popup->setFocusPolicy(Qt::NoFocus);
    m_lista = new QTableView(m_popup);
    m_lista->setModel(modelo);
    m_lista->setFocusPolicy(Qt::NoFocus);
    m_lista->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_lista->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_lista->verticalHeader()->hide();
    m_lista->horizontalHeader()->hide();
    m_lista->setFont(font());
    // ListaCampos names the fields to show, separated by semicolons; when it is empty, ListaTexto
    // alone is shown. The other columns stay in the model, just hidden, so the key can still be
    // read.
    const QStringList campos = (m_coluna->ListaCampos.isEmpty() ? m_coluna->ListaTexto : m_coluna->ListaCampos)
                                   .split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (int c = 0; c < modelo->columnCount(); ++c) {
        bool mostra = false;
        for (const QString& campo : campos) mostra |= NomeDoCampo(modelo, c).compare(campo.trimmed(), Qt::CaseInsensitive) == 0;
        m_lista->setColumnHidden(c, !mostra);
    }
    m_lista->resizeColumnsToContents();
    // Shows up to 8 rows, and the height of one when the list is empty. With rows of 22 pixels, 20
    // records give 8 * 22 + 4 = 180 and none gives 26. The width is the largest of the editor,
    // ListaLargura and the visible columns.
    const int linhas = std::min(modelo->rowCount(), 8);
    int largura = std::max(width(), m_coluna->ListaLargura);
    largura = std::max(largura, m_lista->horizontalHeader()->length() + 4);
    const int altura = std::max(1, linhas) * m_lista->verticalHeader()->defaultSectionSize() + 4;
    const QPoint sup = mapToGlobal(QPoint(0, 0)), inf = mapToGlobal(QPoint(0, height()));
    QScreen* tela = QGuiApplication::screenAt(inf);
    const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1920, 1080);
    m_popup->setGeometry(LugarDoSuspenso(sup, inf, area, largura, altura, altura));
    // Uses the popup's height, not altura, because LugarDoSuspenso has the final word on the
    // rectangle.
    m_lista->setGeometry(0, 0, largura, m_popup->height());
    // Set before the popup is shown, so a focus change during show already finds an open list that
    // Fechar can close.
    m_aberto = true;
    m_popup->show();
    setFocus();
    Sincronizar();
}

// Matches the list to the text and remembers the key of the chosen row. Without OnDigitar the row
// is searched for; with it, the first row is taken.
void TEditorGradeBS::Sincronizar() {
    if (!m_coluna->ListaFonte) return;
    QAbstractItemModel* m = m_coluna->ListaFonte->Modelo();
    const int ct = ::ColunaDoCampo(m, m_coluna->ListaTexto), cc = ::ColunaDoCampo(m, m_coluna->ListaChave);
    const int r = !m_coluna->OnDigitar ? LinhaDaListaViva(m, ct, cc, text(), m_chave) : m->rowCount() > 0 ? 0 : -1;
    // With OnDigitar, an empty list forgets the key, so Enter then writes nothing. Without it, a
    // text with no match leaves the last key in place.
    if (r < 0 && m_coluna->OnDigitar) m_chave = QVariant();
    if (r < 0) return;
    m_coluna->ListaFonte->IrPara(r);
    m_chave = m->index(r, cc).data(Qt::EditRole);
    if (m_lista) m_lista->selectRow(r);
}

// Closes the list and, when escolher is true, stores the chosen row's text in the cell. The row is
// looked up again by its key, since the list may have changed after the last match. Without a
// valid key, a matching row or an editable cell, nothing is written.
void TEditorGradeBS::Fechar(bool escolher) {
    if (!m_aberto) return;
    // Cleared before the popup is hidden: hiding can move the focus and call this method again,
    // and that second call must return at once.
    m_aberto = false;
    QWidget* popup = m_popup;
    m_popup = nullptr;
    m_lista = nullptr;
    if (popup) {
        popup->hide();
        popup->deleteLater();
    }
    if (!escolher || !m_chave.isValid() || !m_coluna->ListaFonte) return;
    QAbstractItemModel* m = m_coluna->ListaFonte->Modelo();
    const int cc = ::ColunaDoCampo(m, m_coluna->ListaChave), ct = ::ColunaDoCampo(m, m_coluna->ListaTexto);
    for (int r = 0; r < m->rowCount(); ++r) {
        if (m->index(r, cc).data(Qt::EditRole) != m_chave) continue;
        if (!m_celula.isValid() || !(m_celula.flags() & Qt::ItemIsEditable)) return;
        const QString texto = m->index(r, ct).data(Qt::EditRole).toString();
        setText(texto);
        // The field stores the text, not the key.
        const_cast<QAbstractItemModel*>(m_celula.model())->setData(m_celula, texto, Qt::EditRole);
        // Called after the cell has been written, so the handler already finds the new text in the
        // model.
        if (m_coluna->OnEscolha) m_coluna->OnEscolha(m_coluna);
        return;
    }
}

void TEditorGradeBS::keyPressEvent(QKeyEvent* e) {
    if (m_aberto && (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && !(e->modifiers() & Qt::AltModifier)) {
        // The first Enter chooses and leaves the editor open; with the list closed, the next one
        // is handled by the delegate. Esc works the same way: first the list, then the edit.
        Fechar(true);
        return;
    }
    if (m_aberto && e->key() == Qt::Key_Escape) {
        Fechar(false);
        return;
    }
    const QString t = e->text();
    // Control characters are below 32, so Tab does not count as typing. Backspace is tested apart:
    // it updates the match but does not open a closed list.
    const bool imprimivel = !t.isEmpty() && t[0].unicode() >= 32;
    if (imprimivel || e->key() == Qt::Key_Backspace) {
        const bool tinhaFoco = hasFocus();
        QLineEdit::keyPressEvent(e);
        if (m_coluna->OnDigitar) {
            const QString aceito = m_coluna->OnDigitar(m_coluna, text());
            // setText moves the cursor to the end, so it is called only when the handler changed
            // the text; otherwise typing in the middle of a word would jump.
            if (aceito != text()) setText(aceito);
        }
        if (imprimivel && !m_aberto) Abrir();
        // OnDigitar or the opening list may have moved the focus away from the editor. The list
        // then closes without choosing, and the match is not updated.
        if (tinhaFoco && !hasFocus() && m_aberto) {
            Fechar(false);
            return;
        }
        Sincronizar();
        return;
    }
    QLineEdit::keyPressEvent(e);
}

void TEditorGradeBS::focusOutEvent(QFocusEvent* e) {
    // A drop-down that took the focus is ours; anything else closes without choosing.
    if (!(m_popup && QApplication::focusWidget() && m_popup->isAncestorOf(QApplication::focusWidget())))
        Fechar(false);
    QLineEdit::focusOutEvent(e);
}
