#include "services/telas/FrmConsOS.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "core/log/Log.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "registers/Moeda.h"
#include "services/OSController.h"
#include "services/os/DocumentoOS.h"
#include "services/os/EdicaoOS.h"
#include "services/telas/FaturarOSInterativo.h"
#include "services/telas/FrmCadOS.h"
#include "services/telas/FrmWhatsOS.h"
#include "services/telas/QuadroKanban.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QDateEdit>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {
const QString kAtencao = QString::fromUtf8("Atenção");
const QString kConfirmacao = QString::fromUtf8("Confirmação");
// Tab index → situation letter (0: all).
const QString kSituacaoDaAba[] = {QString(), QStringLiteral("A"), QStringLiteral("F"), QStringLiteral("C"), QStringLiteral("I"),
                                  QStringLiteral("O")};

TCor CorDaSituacao(const QString& s) {
    if (s == SituacaoOS::Orcamento) return 0xB98900;
    if (s == SituacaoOS::Concluida) return 0x198754;
    if (s == SituacaoOS::Faturada) return 0x9553DB;
    if (s == SituacaoOS::Cancelada) return 0x6C757D;
    return 0x0D6EFD;
}

QString NomeDaSituacao(const QString& s) {
    if (s == SituacaoOS::Orcamento) return QString::fromUtf8("ORÇAMENTO");
    if (s == SituacaoOS::Concluida) return QString::fromUtf8("CONCLUÍDA");
    if (s == SituacaoOS::Faturada) return QStringLiteral("FATURADA");
    if (s == SituacaoOS::Cancelada) return QStringLiteral("CANCELADA");
    return QStringLiteral("EM ABERTO");
}
}  // namespace

TfrmConsOS::TfrmConsOS(TDados& dados, QWidget* dono) : QWidget(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmConsOS"));
    setWindowTitle(QString::fromUtf8("Ordem de Serviço"));
    setFont(FonteDoTexto(12));
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QString::fromUtf8("Ordens de Serviço"),
                                    QString::fromUtf8("Abertura, acompanhamento e faturamento das O.S.")));
    auto* area = new QWidget(this);
    auto* col = new QVBoxLayout(area);
    col->setContentsMargins(16, 8, 16, 8);
    lblContadores = new QLabel(area);
    lblContadores->setObjectName(QStringLiteral("lblContadores"));
    lblContadores->setFont(FonteDoTexto(11, true));
    col->addWidget(lblContadores);
    abas = new QTabBar(area);
    abas->setObjectName(QStringLiteral("abasSituacao"));
    for (const char* t : {"Todas", "Aberta", "Finalizada", "Cancelada", "Faturada", "Orçamentos"}) abas->addTab(QString::fromUtf8(t));
    connect(abas, &QTabBar::currentChanged, this, [this] { Recarregar(); });
    col->addWidget(abas);
    auto* filtro = new QHBoxLayout;
    edtLoc = new QLineEdit(area);
    edtLoc->setObjectName(QStringLiteral("edtLoc"));
    edtLoc->setMaxLength(35);
    edtLoc->setPlaceholderText(QStringLiteral("Localizar por Cliente..."));
    connect(edtLoc, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = edtLoc->cursorPosition();
        edtLoc->setText(t.toUpper());
        edtLoc->setCursorPosition(pos);
        Recarregar();
    });
    const QDate hoje = Relogio::Agora().date();
    cpDe = new QDateEdit(QDate(hoje.year(), hoje.month(), 1), area);
    cpDe->setObjectName(QStringLiteral("cpDe"));
    cpAte = new QDateEdit(hoje, area);
    cpAte->setObjectName(QStringLiteral("cpAte"));
    for (QDateEdit* e : {cpDe, cpAte}) {
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(true);
    }
    auto* filtrar = new QPushButton(QStringLiteral("Filtrar"), area);
    filtrar->setObjectName(QStringLiteral("btnFiltrar"));
    connect(filtrar, &QPushButton::clicked, this, [this] { Recarregar(); });
    filtro->addWidget(edtLoc, 1);
    filtro->addWidget(cpDe);
    filtro->addWidget(cpAte);
    filtro->addWidget(filtrar);
    col->addLayout(filtro);
    m_modelo = new TModeloConsulta(this);
    dgOS = new TGradeBS(area);
    dgOS->setObjectName(QStringLiteral("dgOS"));
    dgOS->SetSomenteLeitura(true);
    dgOS->SetBotaoIncluir(false);
    dgOS->SetTextoVazio(QString::fromUtf8("Nenhuma O.S no período"));
    dgOS->setModel(m_modelo);
    connect(dgOS, &QAbstractItemView::doubleClicked, this, [this] { Alterar(); });
    col->addWidget(dgOS, 1);
    quadro = new TQuadroKanban(area);
    quadro->TextoVazio = QStringLiteral("Nenhuma O.S");
    quadro->hide();
    connect(quadro, &TQuadroKanban::AbrirCartao, this, [this](int os) {
        if (PosicionarEm(os)) Visualizar();
    });
    connect(quadro, &TQuadroKanban::SoltarCartao, this, [this](int os, const QString& chave) { SoltarNoQuadro(os, chave); });
    col->addWidget(quadro, 1);
    auto* rodapeGrade = new QHBoxLayout;
    lblQtd = new QLabel(area);
    lblQtd->setObjectName(QStringLiteral("lblQtd"));
    lblTotal = new QLabel(area);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    rodapeGrade->addWidget(lblQtd);
    rodapeGrade->addStretch();
    rodapeGrade->addWidget(lblTotal);
    col->addLayout(rodapeGrade);
    caixa->addWidget(area, 1);

    auto* barra = CriarRodape(this);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F2 · Nova O.S"), QStringLiteral("Abre uma O.S nova"), [this] { Nova(); }, fnNovo);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F3 · Alterar"), QStringLiteral("Altera (ou reabre) a O.S"), [this] { Alterar(); },
                       fnEditar);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F9 · Faturar"), QStringLiteral("Fatura a O.S concluída"), [this] { Faturar(); },
                       fnGravar);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F7 · Imprimir"), QStringLiteral("Documento da O.S (A4 ou 80mm)"),
                       [this] { Imprimir(); }, fnImprimir);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F4 · Cancelar"), QStringLiteral("Cancela a O.S ou reprova o orçamento"),
                       [this] { Cancelar(); }, fnCancelar);
    CriarBotaoDaFuncao(barra, QStringLiteral("Excluir"), QStringLiteral("Exclui a O.S"), [this] { Excluir(); }, fnExcluir);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F11 · Visualizar"), QStringLiteral("Mostra o detalhe da O.S"),
                       [this] { Visualizar(); }, fnConsultar);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F8 · Kanban"),
                       QString::fromUtf8("Quadro por situação: arraste a O.S para mudar o status"), [this] { AlternarQuadro(); },
                       fnNeutro)
        ->setObjectName(QStringLiteral("btnKanban"));
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F5 · Atualizar"), QStringLiteral("Recarrega a lista"), [this] { Recarregar(); },
                       fnAtualizar);
    barra->setFixedHeight(64);
    caixa->addWidget(barra);
    InstalarFocoSublinhado(this);
}

void TfrmConsOS::showEvent(QShowEvent* e) {
    QWidget::showEvent(e);
    Recarregar();
    edtLoc->setFocus();
}

int TfrmConsOS::OSAtual() const {
    const QModelIndex i = dgOS->currentIndex();
    const int coluna = static_cast<int>(m_modelo->Campos().indexOf(QStringLiteral("CODIGO")));
    if (!i.isValid() || coluna < 0) return 0;
    return m_modelo->Valor(i.row(), coluna).toInt();
}

QString TfrmConsOS::SituacaoAtual() const {
    const int os = OSAtual();
    return os > 0 ? LerCabecalhoOS(m_dados, os).Situacao : QString();
}

void TfrmConsOS::Recarregar() {
    const int manter = OSAtual();
    TFiltroListaOS f;
    f.Empresa = m_dados.idEmpresa;
    f.De = cpDe->date();
    f.Ate = cpAte->date();
    f.Coluna = Coluna;
    f.Texto = edtLoc->text();
    f.Situacao = kSituacaoDaAba[std::clamp(abas->currentIndex(), 0, 5)];
    f.PorParte = PesquisaPorParteOS(m_dados);
    auto q = ConsultarListaOS(m_dados, f);
    m_modelo->Carregar(*q);
    const QStringList campos = m_modelo->Campos();
    const QList<QPair<QString, QString>> titulos = {
        {QStringLiteral("CODIGO"), QStringLiteral("OS")},          {QStringLiteral("SITUACAO"), QString::fromUtf8("Situação")},
        {QStringLiteral("NUMERO_SERIE"), QString::fromUtf8("Nº Série")}, {QStringLiteral("DATA_INICIO"), QString::fromUtf8("Início")},
        {QStringLiteral("DATA_TERMINO"), QString::fromUtf8("Término")}, {QStringLiteral("NOME"), QStringLiteral("Cliente")},
        {QStringLiteral("DESCRICAO"), QString::fromUtf8("Descrição / Equipamento")}, {QStringLiteral("TOTAL_GERAL"), QStringLiteral("Total")}};
    for (int i = 0; i < dgOS->QtdColunas(); ++i) {
        dgOS->Coluna(i)->SetVisivel(i < titulos.size());
        if (i < titulos.size()) dgOS->Coluna(i)->SetTitulo(titulos[i].second);
    }
    const int colSit = static_cast<int>(campos.indexOf(QStringLiteral("SITUACAO")));
    const int colCod = static_cast<int>(campos.indexOf(QStringLiteral("CODIGO")));
    const int colTot = static_cast<int>(campos.indexOf(QStringLiteral("TOTAL_GERAL")));
    Decimal total(0, 2);
    int linha = 0;
    for (int r = 0; r < m_modelo->rowCount(); ++r) {
        if (colSit >= 0)
            m_modelo->setData(m_modelo->index(r, colSit), NomeDaSituacao(m_modelo->Valor(r, colSit).toString().trimmed()));
        if (colTot >= 0) total += TCampo::ComoDecimal(m_modelo->Valor(r, colTot));
        if (colCod >= 0 && m_modelo->Valor(r, colCod).toInt() == manter) linha = r;
    }
    AjustarColunasElasticas(dgOS, QStringLiteral("NOME=45;DESCRICAO=55"));
    if (m_modelo->rowCount() > 0) dgOS->setCurrentIndex(m_modelo->index(linha, std::max(colCod, 0)));
    const int n = m_modelo->rowCount();
    lblQtd->setText(QString::number(n) + QStringLiteral(" O.S no período"));
    lblTotal->setText(QStringLiteral("R$ ") + MoedaComMilhar(total));
    const TContadoresOS c = ContarOS(m_dados, f);
    lblContadores->setText(QString::fromUtf8("ORÇAMENTOS %1   EM ABERTO %2   CONCLUÍDAS %3   FATURADAS %4   CANCELADAS %5")
                               .arg(c.Orcamentos)
                               .arg(c.Abertas)
                               .arg(c.Concluidas)
                               .arg(c.Faturadas)
                               .arg(c.Canceladas));
    if (quadro->isVisible()) MontarQuadro();
}

bool TfrmConsOS::PosicionarEm(int os) {
    const int colCod = static_cast<int>(m_modelo->Campos().indexOf(QStringLiteral("CODIGO")));
    for (int r = 0; r < m_modelo->rowCount() && colCod >= 0; ++r)
        if (m_modelo->Valor(r, colCod).toInt() == os) {
            dgOS->setCurrentIndex(m_modelo->index(r, colCod));
            return true;
        }
    return false;
}

void TfrmConsOS::AlternarQuadro() {
    const bool mostrar = !quadro->isVisible();
    dgOS->setVisible(!mostrar);
    quadro->setVisible(mostrar);
    if (mostrar) MontarQuadro();
}

void TfrmConsOS::MontarQuadro() {
    quadro->Limpar();
    for (const TColunaQuadroOS& c : ColunasDoQuadroOS(m_dados)) quadro->AddColuna(c.Letra, c.Descricao, CorDaSituacao(c.Letra));
    const QStringList campos = m_modelo->Campos();
    const int colCod = int(campos.indexOf(QStringLiteral("CODIGO"))), colNome = int(campos.indexOf(QStringLiteral("NOME"))),
              colTot = int(campos.indexOf(QStringLiteral("TOTAL_GERAL"))), colSit = int(campos.indexOf(QStringLiteral("SIT")));
    for (int r = 0; r < m_modelo->rowCount(); ++r) {
        const int os = m_modelo->Valor(r, colCod).toInt();
        // The grid shows the situation's name; the board needs its letter.
        const QString letra = m_modelo->Valor(r, colSit).toString().trimmed();
        if (!quadro->TemColuna(letra)) quadro->AddColuna(letra, NomeDaSituacao(letra), CorDaSituacao(letra));
        quadro->AddCartao(letra, os, QStringLiteral("OS ") + QString::number(os), m_modelo->Valor(r, colNome).toString().trimmed(),
                          QStringLiteral("R$ ") + MoedaComMilhar(TCampo::ComoDecimal(m_modelo->Valor(r, colTot))));
    }
    quadro->Montado();
}

void TfrmConsOS::SoltarNoQuadro(int os, const QString& letra) {
    // Never rebuild the board inside its own drop event.
    if (letra.compare(SituacaoOS::Cancelada, Qt::CaseInsensitive) == 0) {
        QTimer::singleShot(0, this, [this, os] {
            if (PosicionarEm(os)) Cancelar();
            Recarregar();
        });
        return;
    }
    TResultadoTransicaoOS r = TOSController::MudarStatusPorEspelho(m_dados, os, letra.toUpper(), false);
    if (!r.Sucesso && r.FaltouSupervisor &&
        SupervisorAutorizouOS(m_dados, QString::fromUtf8("Mudar a situação da O.S. arrastando no quadro.")))
        r = TOSController::MudarStatusPorEspelho(m_dados, os, letra.toUpper(), true);
    if (!r.Sucesso && !r.Mensagem.isEmpty()) Avisar(kAtencao, r.Mensagem);
    QTimer::singleShot(0, this, [this] { Recarregar(); });
}

void TfrmConsOS::Mostrar(QDialog& editor) {
    if (MostrarEditor) MostrarEditor(editor);
    else editor.exec();
}

void TfrmConsOS::AbrirEditor(int os, int modo) {
    {
        TfrmCadOS editor(m_dados, os, static_cast<TModoCadOS>(modo), this);
        Mostrar(editor);
    }
    Recarregar();
    edtLoc->setFocus();
}

void TfrmConsOS::Nova() {
    const int os = NovaOS(m_dados);
    AbrirEditor(os, static_cast<int>(TModoCadOS::Inclusao));
}

void TfrmConsOS::Alterar() {
    const int os = OSAtual();
    if (os <= 0) return;
    const QString sit = SituacaoAtual();
    if (sit == SituacaoOS::Cancelada) {
        Avisar(kAtencao, QString::fromUtf8("Não é possível alterar OS Cancelada!"));
        return;
    }
    if (sit == SituacaoOS::Concluida) {
        if (!Confirmar(QStringLiteral("Reabrir O.S"),
                       QString::fromUtf8("Esta O.S está CONCLUÍDA. Alterá-la vai REABRIR a O.S: o estoque das peças é estornado "
                                         "agora e volta a ser baixado quando você concluir de novo.\r\n\r\nDeseja reabrir?")))
            return;
        if (!SupervisorAutorizouOS(m_dados, QString::fromUtf8("Alterar uma Ordem de Serviço já concluída."))) return;
        if (TOSController::SaldoPendenteOS(m_dados, os) <= Decimal() &&
            TOSController::TotalRecebidoOS(m_dados, os) + TOSController::TotalParceladoOS(m_dados, os) > Decimal())
            Informar(QStringLiteral("Reabertura"),
                     QString::fromUtf8("Esta OS já foi recebida por completo. Reabrir NÃO altera o financeiro.\r\n\r\nDica: se você "
                                       "só quer encerrá-la sem emitir nota, não precisa reabrir. Use o botão F9 · Faturar e escolha "
                                       "\"Encerrar sem emissão\"."));
        const TResultadoTransicaoOS r = TOSController::MudarStatusPorEspelho(m_dados, os, SituacaoOS::Aberta, m_dados.vAutorizar);
        if (!r.Sucesso) {
            Avisar(kAtencao, r.Mensagem);
            Recarregar();
            return;
        }
    }
    AbrirEditor(os, static_cast<int>(TModoCadOS::Alteracao));
}

void TfrmConsOS::Visualizar() {
    const int os = OSAtual();
    if (os > 0) AbrirEditor(os, static_cast<int>(TModoCadOS::Visualizacao));
}

void TfrmConsOS::Imprimir() {
    const int os = OSAtual();
    if (os <= 0) return;
    QString msg;
    const QString arquivo = GravarDocumentoOS(m_dados, os, msg);
    if (arquivo.isEmpty()) {
        Avisar(kAtencao, msg);
        return;
    }
    if (GanchosRelatorio().Exibir)
        GanchosRelatorio().Exibir(arquivo, QStringLiteral("OS ") + QString::number(os), {},
                                  TOSController::TelefoneClienteOS(m_dados, os), LerCabecalhoOS(m_dados, os).Nome);
    if (SituacaoAtual() == SituacaoOS::Orcamento)
        OferecerWhatsOS(m_dados, os, QStringLiteral("ORCAMENTO"),
                        QString::fromUtf8("Enviar o orçamento ao cliente por WhatsApp para aprovação?"), this);
}

void TfrmConsOS::Faturar() {
    const int os = OSAtual();
    if (os <= 0) return;
    try {
        FaturarOSInterativo(m_dados, os, this);
    } catch (...) {
        Recarregar();
        throw;
    }
    Recarregar();
}

void TfrmConsOS::Cancelar() {
    const int os = OSAtual();
    if (os <= 0) return;
    const QString sit = SituacaoAtual();
    if (sit == SituacaoOS::Cancelada) {
        Avisar(kAtencao, QStringLiteral("OS já está CANCELADO!"));
        return;
    }
    m_dados.vAutorizar = false;
    if (sit == SituacaoOS::Concluida &&
        !SupervisorAutorizouOS(m_dados, QString::fromUtf8("Cancelar uma Ordem de Serviço já concluída.")))
        return;
    const bool orcamento = sit == SituacaoOS::Orcamento;
    if (!Confirmar(kConfirmacao, orcamento ? QStringLiteral("REPROVAR este orçamento?") : QStringLiteral("Tem certeza que CANCELAR OS?")))
        return;
    if (TOSController::ComissaoPagaDaOS(m_dados, os)) {
        Avisar(kAtencao, QString::fromUtf8("Esta OS tem comissão de técnico já paga no Contas a Pagar. Estorne a baixa da comissão "
                                           "antes de cancelar."));
        return;
    }
    if (TOSController::TotalRecebidoOS(m_dados, os) + TOSController::TotalParceladoOS(m_dados, os) > Decimal() &&
        !Confirmar(kConfirmacao, QString::fromUtf8("Esta OS possui valores recebidos ou parcelados no contas a receber.\r\nESTORNAR "
                                                   "o financeiro (saída no caixa + exclusão das parcelas em aberto) e prosseguir "
                                                   "com o cancelamento?")))
        return;
    QString aviso;
    TResultadoTransicaoOS r = TOSController::CancelarOS(m_dados, os, m_dados.vAutorizar, aviso);
    if (!r.Sucesso && r.FaltouSupervisor &&
        SupervisorAutorizouOS(m_dados, QString::fromUtf8("Cancelar a Ordem de Serviço.")))
        r = TOSController::CancelarOS(m_dados, os, true, aviso);
    if (!r.Sucesso) {
        Avisar(kAtencao, r.Mensagem);
        return;
    }
    if (!aviso.isEmpty()) Avisar(QStringLiteral("Boleto em remessa"), aviso);
    if (!orcamento) {
        Recarregar();
        InformarSucesso(QStringLiteral("Pronto"), QStringLiteral("OS Cancelado Com Sucesso!"));
        return;
    }
    QString motivo;
    PedirTexto(QString::fromUtf8("Reprovação do orçamento"), {}, QStringLiteral("Motivo (opcional):"), motivo);
    try {
        TOSController::GravarEvento(m_dados, os, QStringLiteral("REPROVACAO"),
                                    (QString::fromUtf8("Orçamento reprovado. ") + motivo.trimmed()).trimmed());
    } catch (const std::exception& e) {
        LogErro(QStringLiteral("OS"), QStringLiteral("evento de reprovacao nao gravado"), MensagemDaExcecao(e));
    }
    Recarregar();
    Avisar(kAtencao, QString::fromUtf8("Orçamento reprovado."));
}

void TfrmConsOS::Excluir() {
    const int os = OSAtual();
    if (os <= 0) return;
    if (!Confirmar(QStringLiteral("Excluir O.S"), QStringLiteral("Excluir DEFINITIVAMENTE a OS %1?").arg(os) + QStringLiteral("\r\n") +
                                                      QString::fromUtf8("Itens, checklist, anexos e linha do tempo serão apagados. "
                                                                        "Não há desfazer.")))
        return;
    if (!SupervisorAutorizouOS(m_dados, QString::fromUtf8("Excluir uma Ordem de Serviço."))) return;
    QString msg;
    if (TOSController::ExcluirOS(m_dados, os, msg)) {
        Informar(QStringLiteral("Excluir O.S"), QString::fromUtf8("OS excluída."));
        Recarregar();
    } else {
        Avisar(QStringLiteral("Excluir O.S"), msg);
    }
}

void TfrmConsOS::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: Nova(); return;
    case Qt::Key_F3: Alterar(); return;
    case Qt::Key_F9: Faturar(); return;
    case Qt::Key_F4: Cancelar(); return;
    case Qt::Key_F7: Imprimir(); return;
    case Qt::Key_F11: Visualizar(); return;
    case Qt::Key_F5: Recarregar(); return;
    case Qt::Key_F8: AlternarQuadro(); return;
    case Qt::Key_F6: edtLoc->setFocus(); return;
    case Qt::Key_F12: cpDe->setFocus(); return;
    default: QWidget::keyPressEvent(e);
    }
}
