#include "ui/grid/FormColunas.h"

#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/kit/Aplicacao.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Campos.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QScrollBar>
#include <QStyle>
#include <QStyledItemDelegate>
#include <QVBoxLayout>

TMedidasEscolha MedidasDoEscolhedor(int maisLargo, int quantidade, int alturaCabecalho, int alturaBarra) {
    const auto largura = [&](int k) {
        const int w = k * (maisLargo + 56);
        return std::min(w >= 378 ? w + 52 : 430, 1000);
    };
    const int r = std::max(1, (680 - (alturaCabecalho + 170) - alturaBarra) / 28);
    TMedidasEscolha m;
    m.colunas = 4;
    for (int k = 2; k <= 4; ++k)
        if (k * r >= quantidade) {
            m.colunas = k;
            break;
        }
    const int linhas = (quantidade + m.colunas - 1) / m.colunas;
    m.largura = largura(m.colunas);
    m.altura = std::min(alturaCabecalho + 170 + std::min(r, linhas) * 28 + alturaBarra + 10, 690);
    return m;
}

QString TextoDoContador(int visiveis, int listadas) {
    return QStringLiteral("%1 de %2 colunas visíveis").arg(visiveis).arg(listadas);
}

namespace {
constexpr int RoleIndice = Qt::UserRole + 10;

class TDelegadoColunas : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem&, const QModelIndex&) const override { return {120, 28}; }
    void paint(QPainter* p, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        const bool sel = o.state & QStyle::State_Selected;
        const bool ligado = i.flags() & Qt::ItemIsEnabled;
        const bool marcado = i.data(Qt::CheckStateRole).toInt() == Qt::Checked;
        p->fillRect(o.rect, QCor(sel ? Neutro::Rodape : clBranco));
        const QRect caixa(o.rect.left() + 6, o.rect.center().y() - 8, 16, 16);
        TCor borda, face;
        if (marcado) borda = face = ligado ? Neutro::Azul : Neutro::TextoApagado;
        else if (ligado) borda = Neutro::TextoApagado, face = clBranco;
        else borda = Neutro::Linha, face = Neutro::Rodape;
        PintarRetanguloArredondado(*p, caixa, 2, 1, 255, borda, face);
        if (marcado) {
            p->setPen(QPen(Qt::white, 2));
            const QPoint o0 = caixa.topLeft();
            p->drawPolyline(QPolygon({o0 + QPoint(4, 8), o0 + QPoint(7, 11), o0 + QPoint(12, 5)}));
        }
        p->setFont(FonteDoTexto(12));
        p->setPen(QCor(ligado ? Neutro::TextoEscuro : Neutro::TextoApagado));
        const QRect txt(caixa.right() + 2 + 6, o.rect.top(), o.rect.right() - caixa.right() - 8, o.rect.height());
        p->drawText(txt, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine,
                    p->fontMetrics().elidedText(i.data().toString(), Qt::ElideRight, txt.width()));
        p->restore();
    }
};
}

// ---- Check list --------------------------------------------------------

TListaColunas::TListaColunas(QWidget* pai) : QListWidget(pai) {
    setFrameShape(QFrame::NoFrame);
    setFont(FonteDoTexto(12));
    setItemDelegate(new TDelegadoColunas(this));
    setFlow(QListView::TopToBottom);
    setWrapping(true);
    setResizeMode(QListView::Adjust);
    setUniformItemSizes(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Base, Qt::white);
    setPalette(pal);
}

void TListaColunas::DefinirColunas(int k, int larguraDaColuna) {
    Q_UNUSED(k);
    setGridSize(QSize(larguraDaColuna, 28));
}

void TListaColunas::Alternar(QListWidgetItem* item) {
    if (!item || !(item->flags() & Qt::ItemIsEnabled)) return;
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
    emit Marcou(item);
}

void TListaColunas::mousePressEvent(QMouseEvent* e) {
    QListWidget::mousePressEvent(e);
    if (e->button() == Qt::LeftButton) Alternar(itemAt(e->position().toPoint()));
}

void TListaColunas::mouseDoubleClickEvent(QMouseEvent*) {}

void TListaColunas::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Space) {
        Alternar(currentItem());
        return;
    }
    QListWidget::keyPressEvent(e);
}

// ---- Chooser -----------------------------------------------------------

TFormColunas::TFormColunas(TGradeBS* grade, const QString& gridId, const QString& bloqueadas, QWidget* pai)
    : QDialog(pai), m_grade(grade), m_gridId(gridId), m_bloqueadas(bloqueadas) {
    setWindowTitle(QStringLiteral("Colunas da lista"));
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    auto layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_cabecalho = CriarCabecalho(this, QStringLiteral("Escolher colunas"),
                                 QStringLiteral("Marque o que aparece no grid desta empresa"));
    m_cabecalho->setMinimumHeight(56);
    connect(m_cabecalho, &TPainelBS::OnPintar, this, [this](TPainelBS* painel, QPainter& p) {
        p.setFont(FonteDoTexto(11, true));
        const int w = p.fontMetrics().horizontalAdvance(m_textoSelo);
        const QRect pilula(QPoint(painel->width() - 42 - w, 14), QPoint(painel->width() - 18, 36));
        PintarRetanguloArredondado(p, pilula, 11, 1, 255, Neutro::LinhaRealcada, Neutro::LinhaRealcada);
        p.setPen(QCor(Neutro::Azul));
        p.drawText(pilula, Qt::AlignCenter, m_textoSelo);
    });
    layout->addWidget(m_cabecalho);

    auto busca = new QWidget(this);
    busca->setFixedHeight(54);
    auto caixa = new TCaixaCampo(busca);
    m_busca = new QLineEdit;
    m_busca->setPlaceholderText(QStringLiteral("Filtrar pelo nome da coluna"));
    m_busca->setFont(FonteDoTexto(13));
    m_busca->setFrame(false);
    caixa->Hospedar(m_busca);
    caixa->setGeometry(12, 6, 300, 42);
    connect(m_busca, &QLineEdit::textChanged, this, &TFormColunas::Montar);
    layout->addWidget(busca);

    auto pnLista = new QWidget(this);
    pnLista->setObjectName(QStringLiteral("pnLista"));
    auto ll = new QVBoxLayout(pnLista);
    ll->setContentsMargins(12, 0, 12, 0);
    m_lista = new TListaColunas(pnLista);
    ll->addWidget(m_lista);
    connect(m_lista, &TListaColunas::Marcou, this, &TFormColunas::Marcou);
    layout->addWidget(pnLista, 1);

    m_aviso = new QLabel(this);
    m_aviso->setObjectName(QStringLiteral("lblAviso"));
    m_aviso->setFont(FonteDoTexto(12));
    m_aviso->setStyleSheet(QStringLiteral("color: #DC3545; padding-left: 14px"));
    m_aviso->setFixedHeight(22);
    layout->addWidget(m_aviso);

    auto rodape = new TPainelBS(this);
    rodape->SetCorFundo(Neutro::Rodape);
    rodape->SetLinhaTopo(true);
    rodape->setFixedHeight(64);
    m_marcarTodas = CriarBotao(rodape, QStringLiteral("Marcar todas"),
                               QStringLiteral("Liga todas as colunas que a empresa permite"), [this] { MarcarTodas(); },
                               tmContorno, ebPrimario);
    m_padrao = CriarBotao(rodape, QStringLiteral("Padrão"), QStringLiteral("Volta as colunas que vêm de fábrica"),
                          [this] { VoltarAoPadrao(); }, tmContorno, ebSecundario);
    // Plain outlines: these two only arrange the list.
    for (auto [b, estilo] : {std::pair{m_marcarTodas, ebPrimario}, std::pair{m_padrao, ebSecundario}}) {
        b->SetPadraoDaAcao(false);
        b->SetEstilo(estilo);
        b->SetTom(tmContorno);
    }
    m_fechar = CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Fechar"), QStringLiteral("Aplica e guarda a escolha"),
                                  [this] { reject(); }, fnSair);
    layout->addWidget(rodape);

    // Size from the labels and the number of columns.
    const QFontMetrics fm(FonteDoTexto(12));
    int maisLargo = 0, quantidade = 0;
    for (int i = 0; i < grade->QtdColunas(); ++i) {
        if (grade->Coluna(i)->Campo().trimmed().isEmpty()) continue;
        maisLargo = std::max(maisLargo, fm.horizontalAdvance(TGridColunas::Rotulo(grade, gridId, i)));
        ++quantidade;
    }
    const int barra = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
    const int alturaCabecalho = m_cabecalho->minimumHeight();
    const TMedidasEscolha m = MedidasDoEscolhedor(maisLargo, quantidade, alturaCabecalho, barra);
    m_lista->DefinirColunas(m.colunas, maisLargo + 56);
    resize(m.largura, m.altura + 64);
    ArrumarBotoes(rodape);
    Montar();
}

QString TFormColunas::Aviso() const { return m_aviso->text(); }

void TFormColunas::Montar() {
    m_montando = true;
    m_lista->clear();
    const QString filtro = m_busca->text().trimmed().toUpper();
    for (int i = 0; i < m_grade->QtdColunas(); ++i) {
        const QString campo = m_grade->Coluna(i)->Campo().trimmed().toUpper();
        if (campo.isEmpty()) continue;
        const QString rotulo = TGridColunas::Rotulo(m_grade, m_gridId, i);
        if (!filtro.isEmpty() && !rotulo.toUpper().contains(filtro) && !campo.contains(filtro)) continue;
        auto item = new QListWidgetItem(rotulo, m_lista);
        item->setData(RoleIndice, i);
        item->setCheckState(m_grade->Coluna(i)->Visivel() ? Qt::Checked : Qt::Unchecked);
        Qt::ItemFlags f = Qt::ItemIsSelectable | Qt::ItemIsEnabled;
        if (TGridColunas::Listado(campo, m_bloqueadas)) f &= ~Qt::ItemIsEnabled;
        item->setFlags(f);
    }
    m_textoSelo = TextoDoContador(TGridColunas::QtdVisiveis(m_grade), m_lista->count());
    m_aviso->clear();
    m_cabecalho->update();
    m_montando = false;
}

void TFormColunas::Marcou() {
    if (m_montando) return;
    QList<bool> visiveis;
    for (int i = 0; i < m_grade->QtdColunas(); ++i) visiveis.append(m_grade->Coluna(i)->Visivel());
    for (int k = 0; k < m_lista->count(); ++k)
        visiveis[m_lista->item(k)->data(RoleIndice).toInt()] = m_lista->item(k)->checkState() == Qt::Checked;
    if (!visiveis.contains(true)) {
        Montar();
        m_aviso->setText(QStringLiteral("Pelo menos uma coluna precisa ficar visível."));
        return;
    }
    for (int k = 0; k < m_lista->count(); ++k) {
        const int i = m_lista->item(k)->data(RoleIndice).toInt();
        m_grade->Coluna(i)->SetVisivel(visiveis[i]);
    }
    m_textoSelo = TextoDoContador(TGridColunas::QtdVisiveis(m_grade), m_lista->count());
    m_cabecalho->update();
}

void TFormColunas::MarcarTodas() {
    for (int i = 0; i < m_grade->QtdColunas(); ++i) {
        const QString campo = m_grade->Coluna(i)->Campo();
        if (!campo.trimmed().isEmpty() && !TGridColunas::Listado(campo, m_bloqueadas)) m_grade->Coluna(i)->SetVisivel(true);
    }
    Montar();
}

void TFormColunas::VoltarAoPadrao() {
    TGridColunas::Restaurar(m_grade, m_gridId);
    for (int i = 0; i < m_grade->QtdColunas(); ++i)
        if (TGridColunas::Listado(m_grade->Coluna(i)->Campo(), m_bloqueadas)) m_grade->Coluna(i)->SetVisivel(false);
    Montar();
}

void TFormColunas::reject() {
    ExecutarSobGancho(this, [this] { TGridColunas::Gravar(m_grade, m_gridId, m_bloqueadas); });
    QDialog::reject();
}

void AbrirEscolhaDeColunas(TGradeBS* grade, const QString& gridId, const QString& bloqueadas) {
    if (!grade) return;
    bool temCampo = false;
    for (int i = 0; i < grade->QtdColunas(); ++i) temCampo |= !grade->Coluna(i)->Campo().trimmed().isEmpty();
    if (!temCampo) return;
    TFormColunas form(grade, gridId, bloqueadas, grade->window());
    form.exec();
}
