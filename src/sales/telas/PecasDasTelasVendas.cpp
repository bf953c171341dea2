#include "sales/telas/PecasDasTelasVendas.h"

#include "ui/kit/Campos.h"

#include "ui/kit/Abas.h"

#include <QGridLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QToolButton>
#include <QLabel>
#include <QLocale>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>

namespace PecasVendas {
QLineEdit* Campo(QWidget* dono, const char* nome, int maximo) {
    auto* e = new QLineEdit(dono);
    e->setObjectName(QLatin1String(nome));
    e->setMaxLength(maximo);
    return e;
}

QWidget* Caixa(QLineEdit* e) {
    QWidget* c = EnvolverEmCaixa(e);
    c->setMinimumHeight(34);
    c->setMinimumWidth(90);
    return c;
}

QString Dinheiro(double v) { return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(v, 'f', 2); }
QString Dinheiro(const Decimal& v) { return Dinheiro(v.ParaDouble()); }

TPaginasDoEditor CriarPaginasDoEditor(QWidget* dono, QWidget* itens, const char* nomeDasAbas, const char* nomeDoMemo,
                                      std::function<void()> aoSairDasObservacoes) {
    TPaginasDoEditor r;
    r.memo = new QPlainTextEdit(dono);
    r.memo->setObjectName(QLatin1String(nomeDoMemo));
    r.paginas = new QStackedWidget(dono);
    r.paginas->addWidget(itens);
    r.paginas->addWidget(r.memo);
    r.abas = new TAbasBS(dono);
    r.abas->setObjectName(QLatin1String(nomeDasAbas));
    r.abas->SetItens({QStringLiteral("Itens"), QString::fromUtf8("Observações")});
    r.abas->setMinimumWidth(r.abas->LarguraTotal());
    QObject::connect(r.abas, &TAbasBS::OnTrocar, dono, [r, aoSairDasObservacoes] {
        if (r.paginas->currentIndex() == 1 && aoSairDasObservacoes) aoSairDasObservacoes();
        r.paginas->setCurrentIndex(r.abas->Indice());
    });
    return r;
}

// Drawn, not taken from a font: the bundled one has no magnifier glyph.
QToolButton* CriarLupa(QWidget* dono, QLineEdit* busca) {
    QPixmap figura(20, 20);
    figura.fill(Qt::transparent);
    {
        QPainter p(&figura);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(0x49, 0x50, 0x57), 2));
        p.drawEllipse(QRectF(3, 3, 10, 10));
        p.drawLine(QPointF(11.5, 11.5), QPointF(17, 17));
    }
    auto* lupa = new QToolButton(dono);
    lupa->setObjectName(QStringLiteral("btnLupa"));
    lupa->setIcon(QIcon(figura));
    lupa->setAutoRaise(true);
    lupa->setFocusPolicy(Qt::NoFocus);
    lupa->setToolTip(QString::fromUtf8("Clique no título de uma coluna para procurar por ela"));
    QObject::connect(lupa, &QToolButton::clicked, busca, [busca] { busca->setFocus(); });
    return lupa;
}

QGridLayout* CriarCartaoDeTotais(const QStringList& rotulos, const std::vector<QWidget*>& campos, QWidget* dono) {
    auto* t = new QGridLayout;
    t->setContentsMargins(24, 0, 24, 4);
    for (int i = 0; i < int(campos.size()) && i < rotulos.size(); ++i) {
        t->addWidget(new QLabel(rotulos[i], dono), 0, i);
        t->addWidget(campos[size_t(i)], 1, i);
    }
    return t;
}
}  // namespace PecasVendas
