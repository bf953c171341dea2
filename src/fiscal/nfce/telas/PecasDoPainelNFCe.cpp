#include "fiscal/nfce/telas/PecasDoPainelNFCe.h"

#include "registers/telas/PecasDasTelas.h"
#include "ui/grid/Grade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Abas.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"

#include <QComboBox>
#include <QFormLayout>
#include <QFrame>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
TGradesDosDocumentos CriarGradesDosDocumentos(QStackedWidget* paginas, QObject* dono, const QStringList& titulos,
                                              const std::vector<int>& larguras, const QString& vazio, const TColunasDosItens& c) {
    TGradesDosDocumentos g;
    g.paginas = paginas;
    g.modelo = new TModeloConsulta(dono);
    g.grade = new TGradeBS(paginas);
    g.grade->setObjectName(QStringLiteral("grade"));
    g.modelo->Definir({QStringLiteral("CODIGO"), QStringLiteral("SERIE"), QStringLiteral("NUMERO"), QStringLiteral("DATA_EMISSAO"),
                       QStringLiteral("CHAVE"), QStringLiteral("PROTOCOLO"), QStringLiteral("CPF_NOTA"), QStringLiteral("CAIXA"),
                       QStringLiteral("LOGIN"), QStringLiteral("VENDEDOR"), QStringLiteral("TOTAL"), QStringLiteral("FK_VENDA"),
                       QStringLiteral("ULTIMO_XMOTIVO")},
                      {}, {});
    PrepararGradeDeLista(g.grade, g.modelo, titulos, larguras);
    g.grade->SetTextoVazio(vazio);
    paginas->addWidget(g.grade);

    auto* pagItens = new QWidget(paginas);
    g.layoutItens = new QVBoxLayout(pagItens);
    g.layoutItens->setContentsMargins(0, 0, 0, 0);
    g.itens = new TModeloConsulta(dono);
    g.gradeItens = new TGradeBS(pagItens);
    g.gradeItens->setObjectName(QStringLiteral("gradeItens"));
    g.itens->Definir({QStringLiteral("CODIGO"), QStringLiteral("ITEM"), QStringLiteral("COD_BARRA"), QStringLiteral("ID_PRODUTO"),
                      QStringLiteral("DESCRICAO"), QStringLiteral("QTD"), QStringLiteral("UNIDADE"), QStringLiteral("PRECO"),
                      QStringLiteral("VALOR_ITEM"), QStringLiteral("VDESCONTO"), QStringLiteral("TOTAL")},
                     {}, {});
    PrepararGradeDeLista(g.gradeItens, g.itens,
                         {QString(), QStringLiteral("Item"), QString::fromUtf8("Cód.Barra"), QString::fromUtf8("Cód."),
                          QString::fromUtf8("Descrição"), c.quantidade, QStringLiteral("Und."), QString::fromUtf8("Preço"), c.subtotal,
                          QStringLiteral("Desconto"), QStringLiteral("Total")},
                         {1, 50, 110, 70, 0, c.larguraQuantidade, 50, 90, 90, 90, 90});
    g.layoutItens->addWidget(g.gradeItens, 1);
    paginas->addWidget(pagItens);
    return g;
}
}  // namespace

TGradesDosDocumentos CriarListaDosDocumentos(QWidget* area, QVBoxLayout* layout, QObject* dono, const TListaDosDocumentos& l) {
    auto* abas = new TAbasBS(area);
    abas->setObjectName(QStringLiteral("abas"));
    abas->SetItens({l.abaDocumentos, QStringLiteral("Itens")});
    QObject::connect(abas, &TAbasBS::OnTrocar, dono, [abas, f = l.mostrarAba] { f(abas->Indice()); });
    layout->addWidget(abas);
    TGradesDosDocumentos g = CriarGradesDosDocumentos(new QStackedWidget(area), dono, l.titulos, l.larguras, l.vazio, l.itens);
    g.abas = abas;
    QObject::connect(g.grade->horizontalHeader(), &QHeaderView::sectionClicked, dono, [n = l.colunasOrdenaveis, f = l.escolherColuna](int s) {
        if (s >= 1 && s <= n) f(s - 1);
    });
    QObject::connect(g.grade, &QAbstractItemView::doubleClicked, dono, [f = l.mostrarAba] { f(1); });
    QObject::connect(g.grade->selectionModel(), &QItemSelectionModel::currentRowChanged, dono, [f = l.aoMudarLinha] { f(); });
    layout->addWidget(g.paginas, 1);
    return g;
}

TPaginaMesContador CriarPaginaMesContador(QWidget* dono, const TAcoesMesContador& a) {
    TPaginaMesContador m;
    m.pagina = new QFrame(dono);
    m.pagina->setObjectName(QStringLiteral("pgMes"));
    m.pagina->setFixedSize(582, a.altura);
    m.pagina->setStyleSheet(QStringLiteral("#pgMes { background: white; border: 1px solid #ADB5BD; border-radius: 6px; }"));
    auto* l = new QVBoxLayout(m.pagina);
    l->addWidget(RotuloDeLista(m.pagina, a.titulo, nullptr, true));
    auto* form = new QFormLayout;
    m.email = Nomeado(new QComboBox(m.pagina), "cbEmailContador");
    m.email->setEditable(true);
    m.arquivo = Nomeado(new QLineEdit(m.pagina), "edArquivo");
    m.caminho = Nomeado(new QLineEdit(m.pagina), "edCaminho");
    form->addRow(QStringLiteral("E-Mail Contador"), m.email);
    form->addRow(QStringLiteral("Arquivo"), m.arquivo);
    form->addRow(QString::fromUtf8("Caminho Relatório"), m.caminho);
    l->addLayout(form);
    m.progresso = Nomeado(new QProgressBar(m.pagina), "pbMes");
    m.progresso->setValue(0);
    l->addWidget(m.progresso);
    if (a.comStatus) {
        m.status = RotuloDeLista(m.pagina, QString(), "lbStatusMes");
        l->addWidget(m.status);
    }
    TPainelBS* b = CriarRodape(m.pagina);
    b->setFixedHeight(56);
    m.gerar = CriarBotaoDaFuncao(b, QStringLiteral("Gerar"), a.dicaGerar, a.gerar, fnProcessar);
    m.gerar->setObjectName(QStringLiteral("btGerar"));
    m.enviar = CriarBotaoDaFuncao(b, QStringLiteral("Enviar E-mail"), QString::fromUtf8("Manda o zip e a lista ao contador"), a.enviar,
                                  fnNeutro);
    m.enviar->setObjectName(QStringLiteral("btEnviarEmail"));
    CriarBotaoDaFuncao(b, QStringLiteral("Sair"), QStringLiteral("Fecha este painel"), a.sair, fnSair)->setObjectName(QStringLiteral("btSairMes"));
    l->addWidget(b);
    m.pagina->hide();
    return m;
}
