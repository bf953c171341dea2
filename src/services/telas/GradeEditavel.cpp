#include "services/telas/GradeEditavel.h"

#include "platform/db/Consulta.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/kit/FonteDados.h"

#include <QStandardItemModel>

QStandardItemModel* ModeloEditavel(QObject* dono, const TColunasEditaveis& colunas) {
    auto* m = new QStandardItemModel(0, int(colunas.size()), dono);
    for (int c = 0; c < colunas.size(); ++c) {
        m->setHeaderData(c, Qt::Horizontal, colunas[c].titulo);
        m->setHeaderData(c, Qt::Horizontal, colunas[c].campo, RoleNomeDoCampo);
    }
    return m;
}

TGradeBS* GradeEditavel(const char* nome, QStandardItemModel* m, const TColunasEditaveis& colunas, const QString& vazio,
                        QWidget* pai) {
    auto* g = new TGradeBS(pai);
    g->setObjectName(QLatin1String(nome));
    g->SetBotaoIncluir(false);
    // A row typed in the grid would have no record behind it: new rows come
    // from the window's own buttons.
    g->SetInclusao(false);
    g->SetTextoVazio(vazio);
    g->setModel(m);
    for (int c = 0; c < colunas.size(); ++c) {
        g->Coluna(c)->SetTitulo(colunas[c].titulo);
        g->Coluna(c)->SomenteLeitura = colunas[c].leitura;
    }
    return g;
}

int CodigoNaLinha(const QStandardItemModel* m, int linha) {
    const QStandardItem* i = m->item(linha, 0);
    return i ? i->data(Qt::UserRole).toInt() : 0;
}

namespace {
int LinhaDoCodigo(const QStandardItemModel* m, int codigo) {
    for (int r = 0; r < m->rowCount(); ++r)
        if (CodigoNaLinha(m, r) == codigo) return r;
    return m->rowCount() > 0 ? 0 : -1;
}

QString TextoMostrado(const TColunaEditavel& c, const QString& v) {
    if (c.mostrar) return c.mostrar(v);
    return c.letras ? TextoDaLetraOS(*c.letras, v) : v;
}
}  // namespace

void EncherGrade(QStandardItemModel* m, TGradeBS* g, TConsulta* q, const TColunasEditaveis& colunas, int manter) {
    m->setRowCount(0);
    for (; q && !q->Eof(); q->Proximo()) {
        QList<QStandardItem*> r;
        for (const TColunaEditavel& c : colunas) {
            const QString v = q->Campo(c.campo).ComoTexto().trimmed();
            auto* i = new QStandardItem(TextoMostrado(c, v));
            i->setData(v, RoleValorDaCelula);
            i->setEditable(!c.leitura);
            r << i;
        }
        r.first()->setData(q->Campo(QStringLiteral("CODIGO")).ComoInteiro(), Qt::UserRole);
        m->appendRow(r);
    }
    if (const int linha = LinhaDoCodigo(m, manter); linha >= 0) g->setCurrentIndex(m->index(linha, 0));
}

QString CampoDaColuna(const QStandardItemModel* m, int coluna) {
    return m->headerData(coluna, Qt::Horizontal, RoleNomeDoCampo).toString();
}

QStandardItem* TLinhaDigitada::Celula(const QString& campo) const {
    for (int c = 0; c < m->columnCount(); ++c)
        if (CampoDaColuna(m, c) == campo) return m->item(linha, c);
    return nullptr;
}

QString TLinhaDigitada::Texto(const QString& campo) const {
    const QStandardItem* i = Celula(campo);
    return i ? i->text() : QString();
}

QString TLinhaDigitada::Letra(const QString& campo, const TLetrasOS& letras) {
    QString e;
    const QString r = LetraDigitadaOS(Texto(campo), letras, e);
    if (erro.isEmpty()) erro = e;
    return r;
}

int TLinhaDigitada::Codigo(const QString& campo) const {
    const QString t = Texto(campo).trimmed();
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return 0;
    return t.toInt();
}
