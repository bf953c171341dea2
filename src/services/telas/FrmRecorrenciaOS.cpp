#include "services/telas/FrmRecorrenciaOS.h"

#include "core/data/Dados.h"
#include "core/dialogs/AlteracoesNaoGravadas.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "platform/base/Relogio.h"
#include "platform/db/Consulta.h"
#include "services/OSController.h"
#include "services/os/ContratosRecorrencia.h"
#include "ui/grid/Grade.h"
#include "ui/grid/GridColunas.h"
#include "ui/grid/ModeloConsulta.h"
#include "ui/kit/Botao.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {
const QString kFormatoData = QStringLiteral("dd/MM/yyyy");

QLabel* Rotulo(const QString& texto, QWidget* pai) {
    auto* l = new QLabel(texto, pai);
    l->setFont(FonteDoTexto(11, true));
    return l;
}

QDate DataDigitada(const QLineEdit* e) { return QDate::fromString(e->text().trimmed(), QStringLiteral("d/M/yyyy")); }
}  // namespace

TfrmRecorrenciaOS::TfrmRecorrenciaOS(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmRecorrenciaOS"));
    setWindowTitle(QString::fromUtf8("Contratos de Recorrência de O.S."));
    setModal(true);
    setFont(FonteDoTexto(12));
    resize(1000, 640);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(this, QString::fromUtf8("Contratos de Recorrência de O.S."),
                                    QString::fromUtf8("Os contratos que geram ordem de serviço de tempos em tempos, a partir de "
                                                      "uma O.S. modelo.")));
    auto* area = new QWidget(this);
    auto* col = new QVBoxLayout(area);
    col->setContentsMargins(16, 10, 16, 10);
    m_modelo = new TModeloConsulta(this);
    dgContratos = new TGradeBS(area);
    dgContratos->setObjectName(QStringLiteral("dgContratos"));
    dgContratos->SetSomenteLeitura(true);
    dgContratos->SetBotaoIncluir(false);
    dgContratos->SetTextoVazio(QStringLiteral("Nenhum contrato de recorrência"));
    dgContratos->setModel(m_modelo);
    col->addWidget(dgContratos, 1);

    auto* g = new QGridLayout;
    auto campo = [&](const char* nome, int max, const QString& dica = {}) {
        auto* e = new QLineEdit(area);
        e->setObjectName(QLatin1String(nome));
        e->setMaxLength(max);
        e->setToolTip(dica);
        connect(e, &QLineEdit::textEdited, this, [this] { m_editando = true; });
        return e;
    };
    edtDescricao = campo("edtDescricao", 80);
    connect(edtDescricao, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int pos = edtDescricao->cursorPosition();
        edtDescricao->setText(t.toUpper());
        edtDescricao->setCursorPosition(pos);
    });
    edtModelo = campo("edtModelo", 9,
                      QString::fromUtf8("Número da OS espelho: cliente, itens, técnicos e campos extras dela viram a OS nova a cada "
                                        "geração"));
    connect(edtModelo, &QLineEdit::textChanged, this, [this] { AtualizarResumo(); });
    edtPeriodicidade = campo("edtPeriodicidade", 4, QStringLiteral("30 = mensal, 90 = trimestral, 180 = semestral, 365 = anual"));
    edtProxima = campo("edtProxima", 10, QString::fromUtf8("Data em que a próxima OS deste contrato será gerada"));
    edtFim = campo("edtFim", 10, QString::fromUtf8("Depois desta data o contrato desativa sozinho; vazio = sem prazo"));
    edtObs = campo("edtObs", 200);
    chkAtivo = new QCheckBox(QStringLiteral("Contrato ativo"), area);
    chkAtivo->setObjectName(QStringLiteral("chkAtivo"));
    connect(chkAtivo, &QCheckBox::toggled, this, [this] {
        if (!m_carregando) m_editando = true;
    });
    lblModeloInfo = new QLabel(area);
    lblModeloInfo->setObjectName(QStringLiteral("lblModeloInfo"));
    g->addWidget(Rotulo(QString::fromUtf8("Descrição do contrato"), area), 0, 0, 1, 3);
    g->addWidget(edtDescricao, 1, 0, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("OS modelo"), area), 0, 3);
    g->addWidget(edtModelo, 1, 3);
    g->addWidget(lblModeloInfo, 2, 3, 1, 3);
    g->addWidget(Rotulo(QStringLiteral("Gerar a cada (dias)"), area), 3, 0);
    g->addWidget(edtPeriodicidade, 4, 0);
    g->addWidget(Rotulo(QString::fromUtf8("Próxima geração"), area), 3, 1);
    g->addWidget(edtProxima, 4, 1);
    g->addWidget(Rotulo(QString::fromUtf8("Fim da vigência (opcional)"), area), 3, 2);
    g->addWidget(edtFim, 4, 2);
    g->addWidget(chkAtivo, 4, 3);
    g->addWidget(Rotulo(QString::fromUtf8("Observação"), area), 5, 0, 1, 4);
    g->addWidget(edtObs, 6, 0, 1, 6);
    col->addLayout(g);
    caixa->addWidget(area, 1);

    auto* barra = CriarRodape(this);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F2 · Novo"), QStringLiteral("Um contrato novo"), [this] { Novo(); }, fnNovo);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F4 · Gravar"), QStringLiteral("Grava o contrato"), [this] {
        if (Gravar()) Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Contrato gravado!"));
    }, fnGravar);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F5 · Atualizar"), QStringLiteral("Relê os contratos"), [this] { Atualizar(); },
                       fnAtualizar);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F6 · Gerar"),
                       QString::fromUtf8("Gera agora as O.S dos contratos ativos com a próxima geração já vencida (data de hoje "
                                         "ou anterior)"),
                       [this] { Gerar(); }, fnProcessar)
        ->setObjectName(QStringLiteral("btnGerar"));
    CriarBotaoDaFuncao(barra, QStringLiteral("Excluir"), QStringLiteral("Exclui o contrato"), [this] { Excluir(); }, fnExcluir);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Sair"), QStringLiteral("Fecha a janela"), [this] { reject(); }, fnSair);
    // In the window's layout the footer keeps the kit's height, below the stretching list.
    barra->setFixedHeight(64);
    caixa->addWidget(barra);
    connect(dgContratos->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] {
        if (!m_carregando && !m_editando) Mostrar(ContratoDaLinha());
    });
    InstalarFocoSublinhado(this);
    Listar(0);
}

int TfrmRecorrenciaOS::ContratoDaLinha() const {
    const QModelIndex i = dgContratos->currentIndex();
    const int coluna = static_cast<int>(m_modelo->Campos().indexOf(QStringLiteral("CODIGO")));
    if (!i.isValid() || coluna < 0) return 0;
    return m_modelo->Valor(i.row(), coluna).toInt();
}

void TfrmRecorrenciaOS::Listar(int manter) {
    m_carregando = true;
    auto q = ListarContratos(m_dados);
    m_modelo->Carregar(*q);
    const QStringList campos = m_modelo->Campos();
    const QList<QPair<QString, QString>> visiveis = {
        {QStringLiteral("CODIGO"), QString::fromUtf8("Código")},     {QStringLiteral("DESCRICAO"), QString::fromUtf8("Descrição")},
        {QStringLiteral("CLIENTE"), QStringLiteral("Cliente")},      {QStringLiteral("FK_OS_MODELO"), QStringLiteral("OS modelo")},
        {QStringLiteral("PERIODICIDADE_DIAS"), QStringLiteral("Dias")}, {QStringLiteral("PROXIMA_DATA"), QString::fromUtf8("Próxima")},
        {QStringLiteral("ATIVO"), QStringLiteral("Ativo")}};
    int linha = 0;
    for (int i = 0; i < dgContratos->QtdColunas(); ++i) {
        int v = -1;
        for (int k = 0; k < visiveis.size(); ++k)
            if (visiveis[k].first == campos.value(i)) v = k;
        dgContratos->Coluna(i)->SetVisivel(v >= 0);
        if (v >= 0) dgContratos->Coluna(i)->SetTitulo(visiveis[v].second);
    }
    const int colCodigo = static_cast<int>(campos.indexOf(QStringLiteral("CODIGO")));
    const int colAtivo = static_cast<int>(campos.indexOf(QStringLiteral("ATIVO")));
    for (int r = 0; r < m_modelo->rowCount(); ++r) {
        if (colAtivo >= 0)
            m_modelo->setData(m_modelo->index(r, colAtivo), TextoDoAtivo(m_modelo->Valor(r, colAtivo).toString()));
        if (colCodigo >= 0 && m_modelo->Valor(r, colCodigo).toInt() == manter) linha = r;
    }
    AjustarColunasElasticas(dgContratos, QStringLiteral("DESCRICAO=1;CLIENTE=1"));
    if (m_modelo->rowCount() > 0) dgContratos->setCurrentIndex(m_modelo->index(linha, std::max(colCodigo, 0)));
    m_carregando = false;
    Mostrar(ContratoDaLinha());
}

void TfrmRecorrenciaOS::Mostrar(int codigo) {
    m_carregando = true;
    const TContratoRecorrencia c = codigo > 0 ? LerContrato(m_dados, codigo) : TContratoRecorrencia{};
    m_codigo = c.Codigo;
    edtDescricao->setText(c.Descricao);
    edtModelo->setText(c.Modelo > 0 ? QString::number(c.Modelo) : QString());
    edtPeriodicidade->setText(QString::number(c.Periodicidade));
    edtProxima->setText(c.Proxima.toString(kFormatoData));
    edtFim->setText(c.Fim.toString(kFormatoData));
    chkAtivo->setChecked(c.Ativo);
    edtObs->setText(c.Observacao);
    m_editando = false;
    m_carregando = false;
    AtualizarResumo();
}

void TfrmRecorrenciaOS::AtualizarResumo() {
    const TResumoModelo r = ResumoDoModelo(m_dados, edtModelo->text().trimmed().toInt());
    lblModeloInfo->setText(r.Texto);
    lblModeloInfo->setStyleSheet(r.Erro ? QStringLiteral("color: #DC3545;") : QStringLiteral("color: #6C757D;"));
}

void TfrmRecorrenciaOS::Novo() {
    if (m_editando && !Gravar()) return;
    const TContratoRecorrencia c = NovoContrato(m_dados, Relogio::Agora().date());
    Mostrar(0);
    m_codigo = c.Codigo;
    edtPeriodicidade->setText(QString::number(c.Periodicidade));
    edtProxima->setText(c.Proxima.toString(kFormatoData));
    chkAtivo->setChecked(true);
    m_editando = true;
    edtDescricao->setFocus();
}

bool TfrmRecorrenciaOS::Gravar() {
    if (!m_editando) return true;
    TContratoRecorrencia c;
    c.Codigo = m_codigo;
    c.Descricao = edtDescricao->text();
    bool ok = false;
    c.Modelo = edtModelo->text().trimmed().toInt(&ok);
    if (!ok) c.Modelo = 0;
    c.Periodicidade = edtPeriodicidade->text().trimmed().toInt(&ok);
    if (!ok) c.Periodicidade = 0;
    c.Proxima = DataDigitada(edtProxima);
    c.Fim = DataDigitada(edtFim);
    c.Ativo = chkAtivo->isChecked();
    c.Observacao = edtObs->text();
    if (!edtFim->text().trimmed().isEmpty() && !c.Fim.isValid()) {
        Avisar(QString::fromUtf8("Atenção"), QString::fromUtf8("Data de fim da vigência inválida!"));
        edtFim->setFocus();
        return false;
    }
    const TRecusaContrato r = GravarContrato(m_dados, c);
    if (!r.Vazia()) {
        Avisar(QString::fromUtf8("Atenção"), r.Mensagem);
        if (auto* campo = findChild<QWidget*>(r.Campo)) campo->setFocus();
        return false;
    }
    m_editando = false;
    Listar(c.Codigo);
    return true;
}

void TfrmRecorrenciaOS::Atualizar() { Listar(m_codigo); }

void TfrmRecorrenciaOS::Excluir() {
    if (m_codigo <= 0 || m_editando) return;
    if (!Confirmar(QString::fromUtf8("Confirmação"),
                   QStringLiteral("Excluir o contrato \"") + edtDescricao->text() +
                       QString::fromUtf8("\"?\r\nAs OS já geradas por ele não são afetadas.")))
        return;
    ExcluirContrato(m_dados, m_codigo);
    Listar(0);
}

void TfrmRecorrenciaOS::Gerar() {
    if (m_editando && !Gravar()) return;
    auto* botao = findChild<QWidget*>(QStringLiteral("btnGerar"));
    if (botao) botao->setEnabled(false);
    int geradas = 0;
    QString falhas;
    bool ok = true;
    try {
        ok = TOSController::GerarOSRecorrentes(m_dados, geradas, falhas);
    } catch (...) {
        if (botao) botao->setEnabled(true);
        Listar(m_codigo);
        throw;
    }
    Listar(m_codigo);
    if (botao) botao->setEnabled(true);
    if (geradas > 0)
        Informar(QString::fromUtf8("Recorrência"),
                 QString::number(geradas) + QString::fromUtf8(" OS gerada(s) pelos contratos vencidos.\r\nElas estão EM ABERTO no "
                                                             "browse de Ordens de Serviço."));
    else if (ok)
        Informar(QString::fromUtf8("Recorrência"), QStringLiteral("Nenhum contrato vencido para gerar."));
    if (!ok) MostrarErro(QStringLiteral("Falha"), QString::fromUtf8("Falhas na geração:\r\n") + falhas.trimmed());
}

void TfrmRecorrenciaOS::keyPressEvent(QKeyEvent* e) {
    switch (e->key()) {
    case Qt::Key_F2: Novo(); return;
    case Qt::Key_F4:
        if (Gravar()) Avisar(QString::fromUtf8("Atenção"), QStringLiteral("Contrato gravado!"));
        return;
    case Qt::Key_F5: Atualizar(); return;
    case Qt::Key_F6: Gerar(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void TfrmRecorrenciaOS::reject() {
    if (m_editando) {
        const TSaidaComAlteracoes r = PerguntarAlteracoesNaoGravadas();
        if (r == TSaidaComAlteracoes::Continuar) return;
        if (r == TSaidaComAlteracoes::Gravar && !Gravar()) return;
    }
    QDialog::reject();
}
