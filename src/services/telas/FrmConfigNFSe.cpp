#include "services/telas/FrmConfigNFSe.h"

#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "services/nfse/RegrasNFSe.h"
#include "ui/kit/Campos.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QVBoxLayout>

namespace {
const QString kTitulo = QStringLiteral("Configuração NFS-e");
const QString kAtencao = QString::fromUtf8("Atenção");
const QString kForaDaTabela = QStringLiteral(" - (codigo fora da tabela local)");

QLabel* Rotulo(const QString& texto, QWidget* pai, bool negrito = true) {
    auto* l = new QLabel(texto, pai);
    l->setFont(FonteDoTexto(10, negrito));
    l->setWordWrap(true);
    return l;
}
}  // namespace

TfrmConfigNFSe::TfrmConfigNFSe(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados), m_nfse(DmNFSe(dados)) {
    setObjectName(QStringLiteral("frmConfigNFSe"));
    setWindowTitle(QString::fromUtf8("Configuração da NFS-e"));
    setModal(true);
    setFont(FonteDoTexto(11));
    resize(694, 690);
    auto* caixa = new QVBoxLayout(this);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->addWidget(CriarCabecalho(this, QString::fromUtf8("Configuração da NFS-e"),
                                    QString::fromUtf8("O provedor, o ambiente e os dados que a prefeitura pede para emitir a "
                                                      "nota de serviço.")));
    auto* rolagem = new QScrollArea(this);
    rolagem->setWidgetResizable(true);
    rolagem->setFrameShape(QFrame::NoFrame);
    auto* cartao = new TPainelBS(rolagem);
    m_corpo = cartao;
    m_grade = new QGridLayout(cartao);
    m_grade->setContentsMargins(20, 14, 20, 14);
    m_grade->setVerticalSpacing(4);

    lblMunicipio = Rotulo(QString(), cartao);
    m_grade->addWidget(lblMunicipio, m_linha++, 0, 1, 2);
    cbProvedor = new TCampoLista(cartao);
    cbProvedor->setObjectName(QStringLiteral("cbProvedor"));
    cbProvedor->setFixedHeight(38);
    cbProvedor->SetMaxLinhas(16);
    m_grade->addWidget(Rotulo(QString::fromUtf8("Provedor / Padrão de emissão"), cartao), m_linha++, 0, 1, 2);
    m_grade->addWidget(cbProvedor, m_linha++, 0, 1, 2);
    m_campos.insert(QStringLiteral("provedor"), cbProvedor);
    lblDica = Rotulo(QString::fromUtf8("AUTOMÁTICO detecta pelo município. Escolha manualmente se a sua prefeitura aderiu ao "
                                       "Padrão Nacional."),
                     cartao, false);
    m_grade->addWidget(lblDica, m_linha++, 0, 1, 2);
    edtUser = Edit(QStringLiteral("edtUser"), QString::fromUtf8("Usuário do provedor"), 100, false,
                   QString::fromUtf8("IPM/Atende.Net (ex.: Palhoça-SC): informe o CPF/CNPJ do emissor, só números. Antes, "
                                     "libere o acesso no Portal do Cidadão: \"Emissão de NFS-e por WebService\" > \"Liberar "
                                     "Acesso ao Usuário\""));
    edtSenha = Edit(QStringLiteral("edtSenha"), QStringLiteral("Senha"), 100, true,
                    QString::fromUtf8("IPM/Atende.Net: a senha de acesso ao Portal do Cidadão (a mesma do login no site da "
                                      "prefeitura)"));
    edtChave = Edit(QStringLiteral("edtChave"), QStringLiteral("Chave de acesso / Token"), 250, true);
    edtFrase = Edit(QStringLiteral("edtFrase"), QStringLiteral("Frase secreta"), 100, true);
    edtChaveAut = Edit(QStringLiteral("edtChaveAut"), QString::fromUtf8("Chave de autorização"), 250, true);
    edtSerie = Edit(QStringLiteral("edtSerie"), QString::fromUtf8("Série do RPS"), 5);
    m_campos.insert(QStringLiteral("serie"), edtSerie);
    cbAmbiente = new TCampoLista(cartao);
    cbAmbiente->setObjectName(QStringLiteral("cbAmbiente"));
    cbAmbiente->setFixedHeight(38);
    cbAmbiente->SetItens({QString::fromUtf8("Produção"), QString::fromUtf8("Homologação")});
    cbAmbiente->SetItemIndex(1);
    m_grade->addWidget(Rotulo(QStringLiteral("Ambiente"), cartao), m_linha++, 0, 1, 2);
    m_grade->addWidget(cbAmbiente, m_linha++, 0, 1, 2);
    edtCindOp = new TCampoLista(cartao);
    edtCindOp->setObjectName(QStringLiteral("edtCindOp"));
    edtCindOp->setFixedHeight(38);
    m_grade->addWidget(Rotulo(QString::fromUtf8("Cód. operação IBS/CBS (cIndOp)"), cartao), m_linha++, 0, 1, 2);
    m_grade->addWidget(edtCindOp, m_linha++, 0, 1, 2);
    edtProxRps = Edit(QStringLiteral("edtProxRps"), QString::fromUtf8("Próximo RPS"), 9, false,
                      QString::fromUtf8("Número do próximo RPS desta série. Nas cidades em que o número da NFS-e é o do RPS "
                                        "(SigCorp), informe a última nota emitida mais 1."));
    edtProxRps->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]{0,9}")), edtProxRps));
    m_campos.insert(QStringLiteral("proximoRps"), edtProxRps);
    m_grade->addWidget(Rotulo(QStringLiteral("Tributos aproximados na nota (Lei 12.741)"), cartao), m_linha++, 0, 1, 2);
    edtAliqSN = Edit(QStringLiteral("edtAliqSN"), QString::fromUtf8("Alíquota efetiva do Simples Nacional (%)"), 12, false,
                     QString::fromUtf8("Percentual efetivo do DAS, informado pelo contador. Vai na nota como tributo "
                                       "aproximado (Lei 12.741). Em branco o sistema nao declara percentual nenhum."));
    m_campos.insert(QStringLiteral("aliquotaSimples"), edtAliqSN);
    connect(edtAliqSN, &QLineEdit::editingFinished, this, [this] { MostrarInfoAliquota({}); });
    lblAliqSNInfo = Rotulo(QString(), cartao, false);
    m_grade->addWidget(lblAliqSNInfo, m_linha++, 0, 1, 2);
    m_grade->addWidget(Rotulo(QString::fromUtf8("Certificado digital: usa o MESMO da NF-e (Central de Configurações > "
                                                "Documentos fiscais)."),
                              cartao, false),
                       m_linha++, 0, 1, 2);
    m_grade->addWidget(Rotulo(QStringLiteral("Pastas dos arquivos da NFS-e"), cartao), m_linha++, 0, 1, 2);
    edtPastaNFSe = Edit(QStringLiteral("edtPastaNFSe"), QStringLiteral("Pasta da NFS-e (XML gerados, autorizados e cancelados)"),
                        250, false,
                        QStringLiteral("Onde o sistema guarda os XML da NFS-e. Dentro dela ficam as subpastas RPS (gerados), "
                                       "Enviadas (autorizados) e Canceladas."));
    edtPastaPDF = Edit(QStringLiteral("edtPastaPDF"), QStringLiteral("PDF do DANFSE"), 250, false,
                       QString::fromUtf8("Onde o PDF do DANFSE é gravado. Em branco, fica na subpasta PDF da pasta da NFS-e."));
    edtPastaSchemas = Edit(QStringLiteral("edtPastaSchemas"), QStringLiteral("Schemas (XSD)"), 200, false,
                           QStringLiteral("Pasta com os schemas da NFS-e, usados para conferir o XML antes do envio."));
    m_campos.insert(QStringLiteral("pastaNFSe"), edtPastaNFSe);
    m_campos.insert(QStringLiteral("pastaPDF"), edtPastaPDF);
    m_campos.insert(QStringLiteral("pastaSchemas"), edtPastaSchemas);
    connect(edtPastaNFSe, &QLineEdit::textChanged, this, [this] { AtualizarDicasPastas(); });
    m_grade->addWidget(Rotulo(QStringLiteral("Em branco, vale o caminho mostrado em cinza dentro do campo. As subpastas RPS, "
                                             "Enviadas e Canceladas ficam dentro da pasta da NFS-e."),
                              cartao, false),
                       m_linha++, 0, 1, 2);
    rolagem->setWidget(cartao);
    caixa->addWidget(rolagem, 1);

    auto* barra = CriarRodape(this);
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F4 · Testar"),
                       QString::fromUtf8("Testa as credenciais e a comunicação com a prefeitura (F4)"), [this] { Testar(); },
                       fnProcessar)
        ->setObjectName(QStringLiteral("btnTestar"));
    CriarBotaoDaFuncao(barra, QString::fromUtf8("F2 · Salvar"), QStringLiteral("Grava a configuração"), [this] {
        if (GravarConfiguracao()) Avisar(kAtencao, QStringLiteral("Configuracao NFS-e gravada."));
    }, fnGravar)->setObjectName(QStringLiteral("btnSalvar"));
    CriarBotaoDaFuncao(barra, QString::fromUtf8("ESC · Fechar"), QStringLiteral("Fecha a janela"), [this] { reject(); }, fnSair)
        ->setObjectName(QStringLiteral("btnFechar"));
    barra->setFixedHeight(64);
    caixa->addWidget(barra);
    InstalarFocoSublinhado(this);
}

QLineEdit* TfrmConfigNFSe::Edit(const QString& nome, const QString& rotulo, int maximo, bool mascarado, const QString& dica) {
    auto* e = new QLineEdit(m_corpo);
    e->setObjectName(nome);
    e->setMaxLength(maximo);
    if (mascarado) e->setEchoMode(QLineEdit::Password);
    if (!dica.isEmpty()) e->setToolTip(dica);
    m_grade->addWidget(Rotulo(rotulo, m_corpo), m_linha++, 0, 1, 2);
    TCaixaCampo* caixa = EnvolverEmCaixa(e);
    caixa->setFixedHeight(34);
    m_grade->addWidget(caixa, m_linha++, 0, 1, 2);
    return e;
}

void TfrmConfigNFSe::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    if (m_provedores.isEmpty()) Carregar();
}

void TfrmConfigNFSe::Carregar() {
    try {
        lblMunicipio->setText(QStringLiteral("Empresa: %1  -  Municipio: %2/%3")
                                  .arg(m_nfse.LerCampoEmpresa(QStringLiteral("RAZAO")),
                                       m_nfse.LerCampoEmpresa(QStringLiteral("CIDADE")),
                                       m_nfse.LerCampoEmpresa(QStringLiteral("UF"))));
        m_nfse.ListarProvedores(m_provedores);
        cbProvedor->SetItens(m_provedores);
        m_carregado = m_nfse.LerConfigNFSe();
    } catch (const std::exception& ex) {
        MostrarErro(kTitulo, QString::fromUtf8("A configuração não foi lida.\r\n") + MensagemDaExcecao(ex));
        return;
    }
    const TEdicaoConfigNFSe& c = m_carregado;
    edtUser->setText(c.usuario);
    edtSenha->setText(c.senha);
    edtChave->setText(c.chave);
    edtFrase->setText(c.frase);
    edtChaveAut->setText(c.chaveAut);
    edtSerie->setText(c.serie);
    edtProxRps->setText(c.proximoRps);
    cbAmbiente->SetItemIndex(c.ambiente == 0 ? 0 : 1);
    const int provedor = c.provedor.isEmpty() ? -1 : m_provedores.indexOf(c.provedor, 1);
    cbProvedor->SetItemIndex(provedor > 0 ? provedor : 0);
    m_cIndOps.clear();
    int escolhido = -1;
    for (const QString& entrada : CodigosCIndOp) {
        if (entrada.left(6) == c.cIndOp.left(6)) escolhido = static_cast<int>(m_cIndOps.size());
        m_cIndOps << QString(entrada).replace(6, 1, QStringLiteral(" - "));
    }
    if (escolhido < 0) {
        escolhido = static_cast<int>(m_cIndOps.size());
        m_cIndOps << c.cIndOp + kForaDaTabela;
    }
    edtCindOp->SetItens(m_cIndOps);
    edtCindOp->SetItemIndex(escolhido);
    edtAliqSN->setText(c.aliquotaSimples);
    MostrarInfoAliquota(c.aliquotaSimplesData);
    edtPastaNFSe->setText(c.pastaNFSe);
    edtPastaPDF->setText(c.pastaPDF);
    edtPastaSchemas->setText(c.pastaSchemas);
    AtualizarDicasPastas();
    // The ME and EPP of the Simples issue through the national issuer from November 2026.
    const int crt = RegrasNFSe::CRTDoTexto(m_nfse.LerCampoEmpresa(QStringLiteral("CRT")));
    if (RegrasNFSe::CRTSimplesMEEPP(crt) > 0 && cbProvedor->Texto() != ProvedoresNFSe::PadraoNacional) {
        lblDica->setStyleSheet(QStringLiteral("color: #B87800;"));
        lblDica->setText(QString::fromUtf8("Simples (ME e EPP): a NFS-e é obrigatória pelo Emissor Nacional a partir de "
                                           "01/11/2026. Escolha PadraoNacional."));
    }
}

void TfrmConfigNFSe::AtualizarDicasPastas() {
    QString raiz = edtPastaNFSe->text().trimmed();
    while (raiz.endsWith(QLatin1Char('/'))) raiz.chop(1);
    if (raiz.isEmpty()) raiz = TDmNFSe::RaizNFSePadrao();
    edtPastaNFSe->setPlaceholderText(TDmNFSe::RaizNFSePadrao());
    edtPastaPDF->setPlaceholderText(raiz + QStringLiteral("/PDF"));
    edtPastaSchemas->setPlaceholderText(TDmNFSe::PastaSchemasPadrao());
}

void TfrmConfigNFSe::MostrarInfoAliquota(const QDate& revisao) {
    const QString cinza = QStringLiteral("color: #808080;"), ambar = QStringLiteral("color: #B87800;");
    lblAliqSNInfo->setStyleSheet(cinza);
    if (edtAliqSN->text().trimmed().isEmpty()) {
        if (m_nfse.LerCampoEmpresa(QStringLiteral("CRT")) != QLatin1String("1")) {
            lblAliqSNInfo->setText(QString::fromUtf8("Só vale para empresa do Simples Nacional."));
        } else {
            lblAliqSNInfo->setStyleSheet(ambar);
            lblAliqSNInfo->setText(QString::fromUtf8("Não informada: a nota sai declarando R$ 0,00 de tributos. Peça o "
                                                     "percentual ao contador."));
        }
        return;
    }
    if (!revisao.isValid()) {
        lblAliqSNInfo->setText(QString::fromUtf8("Sem data de revisão."));
        return;
    }
    const qint64 dias = revisao.daysTo(QDate::currentDate());
    const QString data = revisao.toString(QStringLiteral("dd/MM/yyyy"));
    if (dias <= 90) {
        lblAliqSNInfo->setText(QStringLiteral("Revisada em %1.").arg(data));
    } else {
        lblAliqSNInfo->setStyleSheet(ambar);
        lblAliqSNInfo->setText(QString::fromUtf8("Revisada em %1 (há %2 dias) - confirme com o contador.").arg(data).arg(dias));
    }
}

TEdicaoConfigNFSe TfrmConfigNFSe::Editado() const {
    TEdicaoConfigNFSe e = m_carregado;
    e.usuario = edtUser->text();
    e.senha = edtSenha->text();
    e.chave = edtChave->text();
    e.frase = edtFrase->text();
    e.chaveAut = edtChaveAut->text();
    e.serie = edtSerie->text();
    e.ambiente = cbAmbiente->ItemIndex() == 0 ? 0 : 1;
    e.provedor = cbProvedor->ItemIndex() > 0 ? cbProvedor->Texto() : QString();
    e.cIndOp = edtCindOp->Texto();
    e.aliquotaSimples = edtAliqSN->text();
    e.pastaNFSe = edtPastaNFSe->text();
    e.pastaPDF = edtPastaPDF->text();
    e.pastaSchemas = edtPastaSchemas->text();
    e.proximoRps = edtProxRps->text();
    return e;
}

bool TfrmConfigNFSe::GravarConfiguracao() {
    const TRecusaConfigNFSe r = m_nfse.GravarConfigNFSe(Editado());
    if (!r.Vazia()) {
        if (r.Campo.isEmpty()) {
            MostrarErro(kTitulo, r.Mensagem);
        } else {
            Avisar(kTitulo, r.Mensagem);
            if (QWidget* w = m_campos.value(r.Campo)) w->setFocus();
        }
        return false;
    }
    try {
        m_carregado = m_nfse.LerConfigNFSe();
        edtProxRps->setText(m_carregado.proximoRps);
    } catch (const std::exception&) {
        // Saved: only the number shown could not be read again.
    }
    return true;
}

void TfrmConfigNFSe::Testar() {
    if (!GravarConfiguracao()) return;
    QString msg;
    try {
        if (!m_nfse.ConfigurarEmpresa(msg)) {
            Avisar(kAtencao, QStringLiteral("Configuracao INCOMPLETA:\r\n") + msg);
            return;
        }
        if (m_nfse.DiagnosticarConfig(msg))
            Avisar(kAtencao, QStringLiteral("Configuracao OK.\r\n\r\nProvedor efetivo: %1\r\nSerie RPS: %2\r\nAmbiente: %3\r\n"
                                            "Certificado: o mesmo da NF-e.")
                                 .arg(m_nfse.NomeProvedor(), m_nfse.SerieRPS(), cbAmbiente->Texto()));
        else
            Avisar(kAtencao, QStringLiteral("Configuracao gravada, mas com PENDENCIAS:\r\n\r\n%1\r\nProvedor efetivo: %2")
                                 .arg(msg, m_nfse.NomeProvedor()));
    } catch (const std::exception& ex) {
        MostrarErro(kTitulo, MensagemDaExcecao(ex));
    }
}

void TfrmConfigNFSe::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_F2) {
        if (GravarConfiguracao()) Avisar(kAtencao, QStringLiteral("Configuracao NFS-e gravada."));
        return;
    }
    if (e->key() == Qt::Key_F4) return Testar();
    QDialog::keyPressEvent(e);
}
