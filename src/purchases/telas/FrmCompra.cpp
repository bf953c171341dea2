#include "purchases/telas/FrmCompra.h"

#include "access/FrmSupervisor.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "purchases/entrada/CompraController.h"
#include "purchases/entrada/ConferenciaXml.h"
#include "purchases/entrada/LancamentoCompra.h"
#include "purchases/entrada/ParcelasCompra.h"
#include "purchases/telas/FrmCadCompra.h"
#include "purchases/telas/FrmXml.h"
#include "purchases/telas/FrmManifesto.h"
#include "purchases/manifesto/ListaManifesto.h"
#include "purchases/telas/FrmFecharMesCompra.h"
#include "purchases/telas/FrmOrigemEntrada.h"
#include "core/data/ItensMenu.h"
#include <QDialog>
#include "registers/ListaReceber.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/PinturaGrade.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QAction>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPainter>
#include <QSignalBlocker>
#include <QTabBar>
#include <QRegularExpression>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kArea = QStringLiteral("Compras");
const QString kAtencao = QString::fromUtf8("Atenção");

// The received-notes window the main window shows (the one on screen when
// there are several).
TFrmManifesto* NotasAbertas(QWidget* principal) {
    const QList<TFrmManifesto*> abertas = principal->findChildren<TFrmManifesto*>();
    for (TFrmManifesto* n : abertas)
        if (n->isVisible()) return n;
    return abertas.isEmpty() ? nullptr : abertas.last();
}
}  // namespace

TfrmCompra::TfrmCompra(TDados& dados, const QString& chave, QWidget* dono) : QWidget(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmCompra"));
    setWindowTitle(QStringLiteral("Compras"));
    setFont(FonteDoTexto(12));
    m_direitos = DireitosDaTela(dados, chave, QStringLiteral("frmCompra"));
    PerguntarOrigem = [this] { return static_cast<int>(TfrmOrigemEntrada::Escolher(this)); };
    PedirChave = [this] {
        QString chave;
        TfrmChaveAcesso::Pedir(chave, this);
        return chave;
    };
    AbrirNotasDaSefaz = [this](const QString& chave) {
        LogPasso(kArea, QStringLiteral("abrindo as notas recebidas da SEFAZ"),
                 chave.isEmpty() ? QStringLiteral("lista completa") : QStringLiteral("chave ") + chave);
        // The main window's menu item says whether this user may open the received notes.
        const QAction* item = window()->findChild<QAction*>(QString(ItemMenu::MnNotasFornecedorLerXML));
        if (!item) {
            LogErro(kArea, QStringLiteral("abrir notas da SEFAZ"), QStringLiteral("MnNotasFornecedorLerXML nao encontrado na tela principal"));
            return (void)MostrarErro(QStringLiteral("Notas da SEFAZ"), QString::fromUtf8("Não foi possível abrir a tela de notas recebidas da SEFAZ."));
        }
        if (!item->isEnabled())
            return (void)Informar(QStringLiteral("Notas da SEFAZ"),
                                  QString::fromUtf8("Seu usuário não tem permissão para abrir as notas recebidas da SEFAZ."));
        // The main window opens (or brings forward) its received-notes tab.
        const_cast<QAction*>(item)->trigger();
        if (chave.isEmpty()) return;
        if (TFrmManifesto* notas = NotasAbertas(window())) notas->LocalizarPorChave(chave);
    };
    AbrirXml = [this] {
        LogPasso(kArea, QStringLiteral("criando a tela de importacao"));
        TFrmXml x(m_dados, this);
        x.ImportarAoAbrir = ConferenciaXml::Master(m_dados).isEmpty();
        LogPasso(kArea, QStringLiteral("tela de importacao criada, abrindo"));
        try {
            x.exec();
        } catch (const std::exception& e) {
            LogErro(kArea, QStringLiteral("falha ao abrir a importacao do XML"), MensagemDaExcecao(e));
            throw;
        }
    };
    AbrirCompra = [this](int compra, bool leitura) {
        TfrmCadCompra c(m_dados, compra, leitura, this);
        c.exec();
    };
    PedirMotivo = [] {
        QString motivo;
        if (!PedirTexto(QStringLiteral("Cancelar a compra"), QStringLiteral("O motivo fica gravado na compra, com quem cancelou e quando."),
                        QStringLiteral("Motivo"), motivo, 200))
            return QString();
        return motivo.trimmed();
    };
    Autorizar = [](const QString& motivo) { return TFrmSupervisor::Autorizar(motivo); };

    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QStringLiteral("Compras"), QString::fromUtf8("Entrada de mercadoria pelo XML do fornecedor, pela chave de acesso, pelo manifesto ou digitada.")));
    auto* area = new QWidget(this);
    auto* la = new QVBoxLayout(area);
    la->setContentsMargins(16, 8, 16, 4);
    auto* filtros = new QHBoxLayout;
    edBusca = Nomeado(new QLineEdit(area), "edBusca");
    edBusca->setPlaceholderText(QString::fromUtf8("Fornecedor ou número da nota"));
    edBusca->setMaxLength(60);
    lbF9 = RotuloDeLista(area, QStringLiteral("F9"), "lbF9");
    edBusca->installEventFilter(this);
    abas = Nomeado(new QTabBar(area), "abas");
    for (const char* aba : {"Todas", "Aberta", "Fechada", "Cancelada"}) abas->addTab(QLatin1String(aba));
    const QDate hoje = Relogio::Agora().date();
    edInicio = Nomeado(new QDateEdit(hoje.addDays(1 - hoje.day()), area), "edInicio");
    edFim = Nomeado(new QDateEdit(hoje, area), "edFim");
    for (QDateEdit* d : {edInicio, edFim}) PrepararData(d);
    filtros->addWidget(lbF9);
    filtros->addWidget(edBusca, 1);
    lbPeriodo = RotuloDeLista(area, QString::fromUtf8("Período (entrada)"), "lbPeriodo");
    filtros->addWidget(lbPeriodo);
    filtros->addWidget(edInicio);
    filtros->addWidget(RotuloDeLista(area, QString::fromUtf8("até")));
    filtros->addWidget(edFim);
    auto* filtrar = CriarBotaoDaFuncao(area, QStringLiteral("Filtrar"), QString::fromUtf8("F8 · aplica o período digitado"),
                                       [this] { Filtrar(); }, fnConsultar);
    filtrar->setObjectName(QStringLiteral("btnFiltrar"));
    filtros->addWidget(filtrar);
    la->addLayout(filtros);
    la->addWidget(abas);
    auto* linhaCartoes = new QHBoxLayout;
    const char* const nomesCartoes[] = {"ABERTA", "FECHADA", "CANCELADA"};
    const TEstiloBotao estilos[] = {ebPrimario, ebSucesso, ebNeutro};
    for (int i = 0; i < 3; ++i) {
        cartoes[i] = new TBotaoBS(area);
        cartoes[i]->setObjectName(QStringLiteral("cartaoSituacao%1").arg(i + 1));
        cartoes[i]->SetEstilo(estilos[i]);
        cartoes[i]->SetTom(tmSuave);
        cartoes[i]->SetCaption(QLatin1String(nomesCartoes[i]));
        connect(cartoes[i], &TBotaoBS::clicked, this, [this, i] { abas->setCurrentIndex(i + 1); });
        linhaCartoes->addWidget(cartoes[i]);
    }
    la->addLayout(linhaCartoes);
    faixaPendencias = new TBotaoBS(area);
    faixaPendencias->setObjectName(QStringLiteral("faixaPendencias"));
    faixaPendencias->SetEstilo(ebAmarelo);
    faixaPendencias->SetTom(tmSuave);
    faixaPendencias->setVisible(false);
    connect(faixaPendencias, &TBotaoBS::clicked, this, [this] { AbrirNotasDaSefaz({}); });
    la->addWidget(faixaPendencias);
    m_modelo = new TModeloConsulta(this);
    m_modelo->Definir({QStringLiteral("ID"), QStringLiteral("SITUACAO"), QStringLiteral("DTEMISSAO"), QStringLiteral("DTENTRADA"),
                       QStringLiteral("NR_NOTA"), QStringLiteral("FORNECEDOR"), QStringLiteral("CHAVE"), QStringLiteral("TOTAL")},
                      {}, {});
    grade = Nomeado(new TGradeBS(area), "grade");
    PrepararGradeDeLista(grade, m_modelo,
                         {QString::fromUtf8("Número"), QString::fromUtf8("Situação"), QString::fromUtf8("Dt.Emissão"), QStringLiteral("Dt.Entrada"),
                          QString::fromUtf8("Nº da Nota"), QStringLiteral("Fornecedor"), QStringLiteral("Chave"), QStringLiteral("Total")},
                         {70, 110, 95, 95, 90, 200, 200, 110});
    grade->viewport()->installEventFilter(this);  // its width is the one the columns share
    connect(grade, &QAbstractItemView::doubleClicked, this, [this] { Alterar(); });
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { TituloClick(c); });
    // The state as a coloured tag: FECHADA green, CANCELADA grey, ABERTA blue.
    connect(grade, &TGradeBS::AoDesenharCelula, this, [this](QPainter* p, const QRect& r, const QModelIndex& i) {
        if (i.column() != 1 || i.row() >= m_modelo->rowCount()) return;
        const QString texto = m_modelo->Valor(i.row(), 1).toString();
        PintarLinhaSemRealce(*p, grade, i, r, i.column());
        DesenharEtiquetaNaCelula(*p, r, texto,
                                 texto == QLatin1String("FECHADA") ? 0x198754 : texto == QLatin1String("CANCELADA") ? 0x6C757D : 0x0D6EFD);
    });
    la->addWidget(grade, 1);
    auto* rodapeLista = new QHBoxLayout;
    lbContagem = RotuloDeLista(area, {}, "lbContagem");
    rodapeLista->addWidget(lbContagem);
    rodapeLista->addStretch(1);
    lbTotal = ValorNoRodape(rodapeLista, area, QStringLiteral("TOTAL DE COMPRAS"), "lbTotal");
    la->addLayout(rodapeLista);
    caixa->addWidget(area, 1);
    auto* barra = CriarRodape(this);
    barra->setFixedHeight(64);
    auto botao = [barra](const char* nome, const QString& legenda, const QString& dica, std::function<void()> f, TFuncaoBotao fn) {
        TBotaoBS* b = CriarBotaoDaFuncao(barra, legenda, dica, std::move(f), fn);
        b->setObjectName(QLatin1String(nome));
        return b;
    };
    botao("cxNovo", QString::fromUtf8("F2 · Nova Entrada"), QString::fromUtf8("Lança uma compra nova: do XML da nota ou digitada"), [this] { Novo(); }, fnNovo)
        ->setVisible(m_direitos.Incluir);
    botao("cxAlterar", QString::fromUtf8("F3 · Alterar"), QStringLiteral("Abre a compra selecionada para concluir ou alterar"), [this] { Alterar(); },
          fnEditar)
        ->setVisible(m_direitos.Editar);
    botao("cxVisualizar", QStringLiteral("Visualizar"), QStringLiteral("Mostra a compra sem alterar nada"), [this] { Visualizar(); }, fnConsultar);
    botao("cxCancelar", QString::fromUtf8("F4 · Cancelar"), QStringLiteral("Cancela a compra selecionada"), [this] { Cancelar(); }, fnCancelar)
        ->setVisible(m_direitos.Editar);
    botao("cxPDF", QString::fromUtf8("Fechar o mês"), QStringLiteral("Junta os XML das compras do período num .zip para o contador"),
          [this] { FecharMes(); }, fnImprimir);
    botao("cxAtualizar", QStringLiteral("Atualizar"), QStringLiteral("Recarrega a lista"), [this] { Filtrar(); }, fnAtualizar);
    botao("cxSair", QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha a tela"), [this] { close(); }, fnSair);
    caixa->addWidget(barra);
    auto* espera = new QTimer(this);
    espera->setSingleShot(true);
    espera->setInterval(250);
    connect(espera, &QTimer::timeout, this, &TfrmCompra::Filtrar);
    connect(edBusca, &QLineEdit::textChanged, espera, qOverload<>(&QTimer::start));
    connect(abas, &QTabBar::currentChanged, this, &TfrmCompra::Filtrar);
    connect(edInicio, &QDateEdit::dateChanged, this, &TfrmCompra::Filtrar);
    connect(edFim, &QDateEdit::dateChanged, this, &TfrmCompra::Filtrar);
    // Opens as a click on "Número": by number, ascending (which filters).
    TituloClick(0);
    AtualizarPendencias();
    LogPasso(kArea, QStringLiteral("tela de compras aberta"));
}

int TfrmCompra::CompraAtual() const {
    const QModelIndex i = grade->currentIndex();
    return i.isValid() && i.row() < m_modelo->rowCount() ? m_modelo->Valor(i.row(), 0).toInt() : 0;
}

void TfrmCompra::Filtrar() {
    TFiltroCompras f;
    f.Empresa = m_dados.idEmpresa;
    f.Inicio = edInicio->date();
    f.Fim = edFim->date();
    f.Busca = edBusca->text();
    static const char* const situacoes[] = {"", "A", "F", "C"};
    f.Situacao = QLatin1String(situacoes[qBound(0, abas->currentIndex(), 3)]);
    f.Coluna = m_coluna;
    f.Descendente = m_descendente;
    const int atual = CompraAtual();
    TConsulta q(m_dados.Conexao);
    PrepararListaCompras(q, f);
    m_modelo->Carregar(q);
    for (int c = 8; c < m_modelo->columnCount(); ++c) grade->setColumnHidden(c, true);
    grade->Coluna(7)->Formato = QStringLiteral(",0.00");
    if (atual > 0) PosicionarNaGrade(grade, m_modelo, 0, atual);
    else if (m_modelo->rowCount() > 0) grade->setCurrentIndex(m_modelo->index(0, 0));
    AjustarColunas();
    MostrarContagem(f);
}

// The supplier and the access key share what the other columns leave, half each.
void TfrmCompra::AjustarColunas() { AjustarColunasElasticas(grade, QStringLiteral("FORNECEDOR=50;CHAVE=50")); }

void TfrmCompra::MostrarContagem(const TFiltroCompras& f) {
    try {
        const TContagemCompras c = ContarCompras(m_dados.Conexao, f);
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        const int numeros[] = {c.abertas, c.fechadas, c.canceladas};
        const char* const nomes[] = {"ABERTA", "FECHADA", "CANCELADA"};
        for (int i = 0; i < 3; ++i) cartoes[i]->SetCaption(QStringLiteral("%1  %2").arg(QLatin1String(nomes[i]), br.toString(numeros[i])));
        const int todas = c.abertas + c.fechadas + c.canceladas;
        lbContagem->setText(todas == 1 ? QString::fromUtf8("1 compra no período") : br.toString(todas) + QString::fromUtf8(" compras no período"));
        lbTotal->setText(QStringLiteral("R$ ") + br.toString(c.total.ParaDouble(), 'f', 2));
    } catch (const std::exception& e) {
        lbTotal->clear();
        LogErro(kArea, QStringLiteral("total da lista de compras"), QString::fromUtf8(e.what()));
    }
}

void TfrmCompra::TituloClick(int coluna) {
    if (coluna < 0 || coluna >= 8) return;
    m_descendente = coluna == m_coluna && !m_descendente;
    m_coluna = coluna;
    {
        const QSignalBlocker calado(edBusca);
        edBusca->clear();
    }
    DestacarColunaDaBusca(grade, coluna);
    const QString titulo = grade->Coluna(coluna)->Titulo();
    const bool pesquisa = ColunaPesquisavel(coluna);
    edBusca->setEnabled(pesquisa);
    edBusca->setVisible(pesquisa);
    lbF9->setVisible(pesquisa);
    edBusca->setPlaceholderText(pesquisa ? QStringLiteral("Localizar por ") + titulo : QString::fromUtf8("Clique no título da coluna a pesquisar"));
    TFiltroCompras f;
    f.Coluna = coluna;
    lbPeriodo->setText(PeriodoPelaEntrada(f) ? QString::fromUtf8("Período (entrada)") : QString::fromUtf8("Período (emissão)"));
    Filtrar();
    if (pesquisa) edBusca->setFocus();
    else edInicio->setFocus();
}

void TfrmCompra::Novo() {
    const int origem = PerguntarOrigem();
    if (origem == 2) {
        if (const QString chave = PedirChave(); !chave.isEmpty()) AbrirNotasDaSefaz(chave);
    } else if (origem == 3) {
        AbrirNotasDaSefaz({});
    } else if (origem == 1) {
        AbrirXml();
        // The staging served its purchase (or was left): the next entry starts clean.
        ConferenciaXml::EsvaziarSlot(m_dados);
    } else if (origem == 4) {
        // The entry window opens on a purchase not stored yet: its header is typed there.
        LogPasso(kArea, QStringLiteral("abrindo compra nova para digitar a mao"));
        AbrirCompra(-1, false);
        edInicio->setFocus();
    }
    Filtrar();
}

void TfrmCompra::Alterar() {
    const int compra = CompraAtual();
    if (compra <= 0) return;
    const TLinha c = LancamentoCompra::Compra(m_dados, compra);
    // A paid parcel blocks any change, whatever the purchase's state.
    for (const TTituloDaCompra& t : TitulosDaCompra(m_dados, compra))
        if (t.ComBaixa)
            return (void)Avisar(kAtencao, QString::fromUtf8("Compra não pode ser alterada!\nExistem parcelas baixadas no contas a pagar!"));
    // Nor does a return of it (the controller's rule), in any state.
    if (QString recusa; !TCompraController(m_dados).PodeAlterar(compra, recusa)) {
        LogAviso(kArea, QStringLiteral("alteracao recusada"), QStringLiteral("compra %1 | %2").arg(compra).arg(recusa));
        return (void)Avisar(kAtencao, recusa);
    }
    if (LinhaDoBanco::Txt(c, "STATUS") != QLatin1String("F") && LinhaDoBanco::Txt(c, "STATUS") != QLatin1String("C")) {
        AbrirCompra(compra, false);
        return Filtrar();
    }
    // A finished or cancelled purchase changes only with a supervisor's word.
    if (!m_dados.eSupervisor && !Autorizar(QString::fromUtf8("Alterar uma compra já finalizada ou cancelada."))) {
        LogAviso(kArea, QStringLiteral("alteracao recusada"), QStringLiteral("compra %1 | sem autorizacao do supervisor").arg(compra));
        return;
    }
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Reabrir a compra %1 para alterar?").arg(compra))) return;
    try {
        const TResultadoCompra r = TCompraController(m_dados).ReabrirCompra(compra, m_dados.idUsuario);
        Informar(kAtencao, r.Resumo);
        AbrirCompra(compra, false);
    } catch (const Excecao& e) {
        MostrarErro(QStringLiteral("Falha"), e.Mensagem());
    }
    Filtrar();
}

void TfrmCompra::Visualizar() {
    if (const int compra = CompraAtual(); compra > 0) AbrirCompra(compra, true);
}

void TfrmCompra::Cancelar() {
    const int compra = CompraAtual();
    if (compra <= 0) return;
    const QString status = LinhaDoBanco::Txt(LancamentoCompra::Compra(m_dados, compra), "STATUS");
    if (status == QLatin1String("C")) return (void)Avisar(kAtencao, QString::fromUtf8("Compra já está Cancelada!"));
    if (status == QLatin1String("F") && !m_dados.eSupervisor && !Autorizar(QString::fromUtf8("Cancelar uma compra já finalizada."))) return;
    const QString motivo = PedirMotivo();
    if (motivo.isEmpty()) return;
    TCompraController controle(m_dados);
    QString recusa;
    if (!controle.PodeCancelar(compra, recusa)) {
        LogAviso(kArea, QStringLiteral("cancelamento recusado"), QStringLiteral("compra %1 | %2").arg(compra).arg(recusa));
        return (void)Avisar(kAtencao, recusa);
    }
    if (!Confirmar(QString::fromUtf8("Confirmação"), QStringLiteral("Tem certeza que CANCELAR COMPRA?"))) return;
    try {
        Avisar(kAtencao, controle.CancelarCompra(compra, m_dados.idUsuario, motivo).Resumo);
    } catch (const Excecao& e) {
        MostrarErro(QStringLiteral("Falha"), e.Mensagem());
    }
    Filtrar();
}

void TfrmCompra::AtualizarPendencias() {
    faixaPendencias->setVisible(false);
    try {
        const QString texto = ListaManifesto::TextoDasPendencias(m_dados.Conexao, m_dados.idEmpresa, Relogio::Agora().date());
        faixaPendencias->SetCaption(texto);
        faixaPendencias->setVisible(!texto.isEmpty());
    } catch (const std::exception& e) {
        LogErro(kArea, QStringLiteral("faixa de pendencias do manifesto"), QString::fromUtf8(e.what()));
    }
}

void TfrmCompra::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    AtualizarPendencias();
}

void TfrmCompra::FecharMes() {
    TfrmFecharMesCompra cartao(m_dados, edInicio->date(), edFim->date(), this);
    cartao.exec();
}

void TfrmCompra::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: if (m_direitos.Incluir) Novo(); return;
    case Qt::Key_F3: if (m_direitos.Editar) Alterar(); return;
    case Qt::Key_F4: if (m_direitos.Editar) Cancelar(); return;
    case Qt::Key_F5: return Filtrar();
    case Qt::Key_F7: return Visualizar();
    case Qt::Key_F8: return Filtrar();
    case Qt::Key_F9:
        if (edBusca->isVisible()) edBusca->setFocus();
        else edInicio->setFocus();
        return;
    case Qt::Key_F10: return FecharMes();
    case Qt::Key_Return:
    case Qt::Key_Enter: focusNextChild(); return;
    case Qt::Key_Escape: close(); return;
    default: QWidget::keyPressEvent(e);
    }
}

// In the search box Up and Down move the list's current row, the typing kept.
bool TfrmCompra::eventFilter(QObject* alvo, QEvent* e) {
    if (alvo == grade->viewport() && e->type() == QEvent::Resize) AjustarColunas();
    if (alvo == edBusca && e->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(e)->key();
        if ((tecla == Qt::Key_Up || tecla == Qt::Key_Down) && m_modelo->rowCount() > 0) {
            const int atual = grade->currentIndex().isValid() ? grade->currentIndex().row() : 0;
            const int linha = qBound(0, atual + (tecla == Qt::Key_Down ? 1 : -1), m_modelo->rowCount() - 1);
            grade->setCurrentIndex(m_modelo->index(linha, qMax(0, grade->currentIndex().column())));
            return true;
        }
    }
    return QWidget::eventFilter(alvo, e);
}
