#include "boletos/telas/FrmBoletosCnab.h"

#include "boletos/remessa/ImpressaoRemessa.h"
#include "boletos/remessa/RemessaBoleto.h"
#include "boletos/retorno/ImpressaoRetorno.h"
#include "boletos/retorno/RegistroRetornoBoleto.h"
#include "boletos/retorno/RetornoBoleto.h"
#include "core/data/Dados.h"
#include "core/dialogs/Dialogo.h"
#include "platform/base/Excecao.h"
#include "platform/db/Consulta.h"
#include "ui/kit/Botao.h"
#include "ui/reports/RelatorioHtml.h"
#include "ui/kit/FocoSublinhado.h"
#include "ui/kit/Painel.h"
#include "ui/kit/Rodape.h"
#include "ui/kit/Tema.h"

#include <QFontDatabase>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace {
// Rows of the remittance and return printouts on each A4 page: the names
// are cut to 22 characters, so every row takes one line.
constexpr int kLinhasPorPaginaImpressa = 30;
QPlainTextEdit* CriarLista(QWidget* dono) {
    auto* l = new QPlainTextEdit(dono);
    l->setObjectName(QStringLiteral("Lista"));
    l->setReadOnly(true);
    l->setLineWrapMode(QPlainTextEdit::NoWrap);
    l->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    return l;
}

QVBoxLayout* Moldura(QDialog* d, const QString& titulo, const QString& subtitulo) {
    d->setWindowTitle(titulo);
    d->setFont(FonteDoTexto(12));
    d->resize(1100, 620);
    auto* caixa = new QVBoxLayout(d);
    caixa->setContentsMargins(0, 0, 0, 0);
    caixa->setSpacing(0);
    caixa->addWidget(CriarCabecalho(d, titulo, subtitulo));
    return caixa;
}

QString DataHora(const QDateTime& t) { return t.isValid() ? t.toString(QStringLiteral("dd/MM/yyyy HH:mm")) : QStringLiteral("-"); }

bool TeclaSemModificador(QKeyEvent* e) {
    return !(e->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier));
}
}  // namespace

// ---------------------------------------------------------------- remittance

TfrmREMESSAmanutencao::TfrmREMESSAmanutencao(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmREMESSAmanutencao"));
    QVBoxLayout* caixa = Moldura(this, QStringLiteral("Remessa de Boletos"),
                                 QStringLiteral("Os boletos em aberto vão ao banco no arquivo CNAB gravado na pasta de remessa."));
    Lista = CriarLista(this);
    caixa->addWidget(Lista, 1);
    TPainelBS* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);  // in a layout the bar has no height of its own
    btnNovo = CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Novo"), QStringLiteral("Nova remessa com os títulos à espera e o seu arquivo"),
                                 [this] { btnNovoClick(); }, fnNovo);
    btnNovo->setObjectName(QStringLiteral("btnNovo"));
    btnProcessada = CriarBotaoDaFuncao(rodape, QStringLiteral("F7 · Marcar processada"),
                                       QStringLiteral("A remessa mais nova foi aceita pelo banco"), [this] { btnProcessadaClick(); },
                                       fnProcessar);
    btnProcessada->setObjectName(QStringLiteral("btnProcessada"));
    btnImprimir = CriarBotaoDaFuncao(rodape, QStringLiteral("F8 · Imprimir"), QStringLiteral("Relatório da remessa mais nova"),
                                     [this] { btnImprimirClick(); }, fnImprimir);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha a janela"), [this] { reject(); }, fnSair);
    caixa->addWidget(rodape);
    InstalarFocoSublinhado(this);
    Atualizar();
}

void TfrmREMESSAmanutencao::btnImprimirClick() {
    if (m_maisNova <= 0) return;
    try {
        const TImpressaoRemessa r = LerImpressaoRemessa(m_dados, m_maisNova);
        TRelatorioHtml rel(QStringLiteral("Remessa de Boletos"), r.Empresa);
        rel.LinhasPorPagina = kLinhasPorPaginaImpressa;
        for (const QString& l : r.Cabecalho().mid(1)) rel.AddInfo(l);
        rel.AddColuna(QStringLiteral("Cód.Tit."), QStringLiteral("TITULO"), TAlinRel::raDireita, QStringLiteral("inteiro"), false);
        rel.AddColuna(QStringLiteral("Valor R$"), QStringLiteral("VALOR"), TAlinRel::raDireita, QStringLiteral("moeda"), true);
        rel.AddColuna(QStringLiteral("Vencimento"), QStringLiteral("VENCIMENTO"), TAlinRel::raCentro, {}, false);
        rel.AddColuna(QStringLiteral("Cliente"), QStringLiteral("CLIENTE"), TAlinRel::raEsquerda, {}, false);
        rel.AddColuna(QStringLiteral("Pag.Loja"), QStringLiteral("PAG"), TAlinRel::raCentro, {}, false);
        rel.AddColuna(QStringLiteral("Alt.Loja"), QStringLiteral("ALT"), TAlinRel::raCentro, {}, false);
        rel.AddColuna(QStringLiteral("Canc.Loja"), QStringLiteral("CANC"), TAlinRel::raCentro, {}, false);
        rel.AddColuna(QStringLiteral("Doc."), QStringLiteral("DOC"), TAlinRel::raEsquerda, {}, false);
        int atual = 0;
        TLeituraRelatorio leitura;
        leitura.campos = {QStringLiteral("TITULO"), QStringLiteral("VALOR"), QStringLiteral("VENCIMENTO"), QStringLiteral("CLIENTE"),
                          QStringLiteral("PAG"),    QStringLiteral("ALT"),   QStringLiteral("CANC"),       QStringLiteral("DOC")};
        leitura.primeiro = [&atual] { atual = 0; };
        leitura.eof = [&] { return atual >= r.Titulos.size(); };
        leitura.proximo = [&atual] { ++atual; };
        leitura.campo = [&](const QString& nome) {
            const TTituloImpresso& t = r.Titulos[atual];
            const QVariantList v = {t.Titulo, QVariant::fromValue(t.Valor), t.Vencimento.toString(QStringLiteral("dd/MM/yyyy")),
                                    t.Cliente, t.PagamentoLoja, t.AlteracaoLoja, t.CancelamentoLoja, t.Documento};
            return TCampo(nome, v.value(leitura.campos.indexOf(nome)));
        };
        rel.CarregarLeitura(leitura);
        rel.Abrir();
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Remessa"), MensagemDaExcecao(e));
    }
}

void TfrmREMESSAmanutencao::Atualizar() {
    QStringList linhas{QString::fromUtf8("Cód.    Dt. e Hr. Cadastro  Banco  Dt. e Hr. Geração   Proc. Banco         Arquivo Gerado")};
    m_ultima = 0;
    m_maisNova = 0;
    try {
        for (const TRemessa& r : ListarRemessas(m_dados)) {
            if (m_maisNova == 0) m_maisNova = r.Id;
            if (m_ultima == 0 && !r.ProcessadaBanco.isValid()) m_ultima = r.Id;
            linhas << QStringLiteral("%1 %2    %3 %4    %5    %6")
                          .arg(r.Id, -7)
                          .arg(DataHora(r.Data), -16)
                          .arg(r.Banco, -3)
                          .arg(DataHora(r.Geracao), -16)
                          .arg(DataHora(r.ProcessadaBanco), -16)
                          .arg(r.LocalArquivo);
        }
    } catch (const std::exception& e) {
        linhas << MensagemDaExcecao(e);
    }
    Lista->setPlainText(linhas.join(QLatin1Char('\n')));
    btnProcessada->setEnabled(m_ultima > 0);
}

QString TfrmREMESSAmanutencao::btnNovoClick() {
    QString caminho;
    try {
        const TRemessa r = CriarRemessa(m_dados);
        if (IncluirTitulosNaRemessa(m_dados, r.Uuid) == 0) {
            CancelarRemessa(m_dados, r.Id);
            Informar(QStringLiteral("Aviso!"), QStringLiteral("Não foram encontrados Titulos em condição para envio para remessa!"));
            Atualizar();
            return {};
        }
        caminho = GerarArquivoRemessa(m_dados, r.Id);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Remessa"), MensagemDaExcecao(e));
        Atualizar();
        return {};
    }
    Atualizar();
    Avisar(QStringLiteral("Remessa"), QStringLiteral("Arquivo de Remessa Gerado com Sucesso!\r\n") + caminho +
                                          QStringLiteral("\r\nEnvie o Arquivo acima para o Banco!"));
    return caminho;
}

void TfrmREMESSAmanutencao::btnProcessadaClick() {
    if (m_ultima <= 0) return;
    if (!Confirmar(QStringLiteral("Confirmação"), QStringLiteral("Deseja realmente marcar esta Remessa como Processada pelo Banco ?")))
        return;
    try {
        MarcarRemessaProcessada(m_dados, m_ultima);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Remessa"), MensagemDaExcecao(e));
    }
    Atualizar();
}

void TfrmREMESSAmanutencao::keyPressEvent(QKeyEvent* e) {
    if (!TeclaSemModificador(e)) return QDialog::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: if (btnNovo->isEnabled()) btnNovoClick(); return;
    case Qt::Key_F5: Atualizar(); return;
    case Qt::Key_F7: if (btnProcessada->isEnabled()) btnProcessadaClick(); return;
    case Qt::Key_F8: btnImprimirClick(); return;
    default: QDialog::keyPressEvent(e);
    }
}

// ---------------------------------------------------------------- return

TfrmRETORNOmanutencao::TfrmRETORNOmanutencao(TDados& dados, QWidget* dono) : QDialog(dono), m_dados(dados) {
    setObjectName(QStringLiteral("frmRETORNOmanutencao"));
    QVBoxLayout* caixa = Moldura(this, QStringLiteral("Retorno de Boletos"),
                                 QStringLiteral("Os arquivos do banco na pasta de retorno baixam os boletos pagos e vão para a pasta BKP."));
    Lista = CriarLista(this);
    caixa->addWidget(Lista, 1);
    TPainelBS* rodape = CriarRodape(this);
    rodape->setFixedHeight(64);  // in a layout the bar has no height of its own
    btnNovo = CriarBotaoDaFuncao(rodape, QStringLiteral("F2 · Ler arquivos"), QStringLiteral("Lê os arquivos de retorno da pasta"),
                                 [this] { btnNovoClick(); }, fnProcessar);
    btnNovo->setObjectName(QStringLiteral("btnNovo"));
    btnProcessar = CriarBotaoDaFuncao(rodape, QStringLiteral("F3 · Processar"),
                                      QStringLiteral("Registra nos títulos as respostas do banco do arquivo aberto mais novo"),
                                      [this] { btnProcessarClick(); }, fnProcessar);
    btnProcessar->setObjectName(QStringLiteral("btnProcessar"));
    btnArquivar = CriarBotaoDaFuncao(rodape, QStringLiteral("F4 · Arquivar"), QStringLiteral("Arquiva o arquivo aberto mais novo"),
                                     [this] { btnArquivarClick(); }, fnExcluir);
    btnArquivar->setObjectName(QStringLiteral("btnArquivar"));
    btnImprimir = CriarBotaoDaFuncao(rodape, QStringLiteral("F7 · Imprimir"), QStringLiteral("Relatório do arquivo de retorno mais novo"),
                                     [this] { btnImprimirClick(); }, fnImprimir);
    btnImprimir->setObjectName(QStringLiteral("btnImprimir"));
    CriarBotaoDaFuncao(rodape, QStringLiteral("ESC · Fechar"), QStringLiteral("Fecha a janela"), [this] { reject(); }, fnSair);
    caixa->addWidget(rodape);
    InstalarFocoSublinhado(this);
    Atualizar();
}

void TfrmRETORNOmanutencao::Atualizar() {
    static const char* const kSituacoes[] = {"ABERTO", "PROCESSADO", "ARQUIVADO"};
    QStringList linhas{QString::fromUtf8("Cód.    Dt. e Hr. Cadastro  Sit.        Títulos  Arq. Nome")};
    bool aberto = false;
    m_maisNovo = 0;
    try {
        for (const TRetornoGuardado& r : ListarRetornos(m_dados)) {
            if (m_maisNovo == 0) m_maisNovo = r.Id;
            aberto = aberto || r.Situacao == 0;
            linhas << QStringLiteral("%1 %2    %3 %4 %5")
                          .arg(r.Id, -7)
                          .arg(DataHora(r.Cadastro), -16)
                          .arg(QLatin1String(r.Situacao >= 0 && r.Situacao <= 2 ? kSituacoes[r.Situacao] : "?"), -11)
                          .arg(r.Titulos, -8)
                          .arg(r.Nome);
        }
    } catch (const std::exception& e) {
        linhas << QStringLiteral("Não foi possível consultar os arquivos de retorno.\n") + MensagemDaExcecao(e);
    }
    Lista->setPlainText(linhas.join(QLatin1Char('\n')));
    btnArquivar->setEnabled(aberto);
    btnProcessar->setEnabled(aberto);
}

QString TfrmRETORNOmanutencao::btnNovoClick() {
    TResumoRetorno r;
    try {
        r = LerArquivosDeRetorno(m_dados, [] {
            return Confirmar(QStringLiteral("Confirmação!"), QStringLiteral("Atenção!!! Este arquivo já foi processado! Continua mesmo assim ?"));
        });
    } catch (const std::exception& e) {
        Atualizar();
        MostrarErro(QStringLiteral("Retorno do boleto"), MensagemDaExcecao(e));
        return {};
    }
    Atualizar();
    const QString texto = r.Texto();
    if (texto.isEmpty()) return {};
    if (r.Manuais > 0) Avisar(QStringLiteral("Retorno do boleto"), texto);
    else Informar(QStringLiteral("Retorno do boleto"), texto);
    return texto;
}

void TfrmRETORNOmanutencao::btnProcessarClick() {
    int id = 0;
    for (const TRetornoGuardado& r : ListarRetornos(m_dados))
        if (r.Situacao == 0) {
            id = r.Id;
            break;
        }
    if (id <= 0) return;
    if (!Confirmar(QStringLiteral("Confirmação!"), QStringLiteral("Confirma processamento do Arquivo selecionado ?"))) return;
    TResumoRegistroRetorno r;
    try {
        r = ProcessarRegistroRetorno(m_dados, id);
    } catch (const std::exception& e) {
        Atualizar();
        MostrarErro(QStringLiteral("Retorno do boleto"), MensagemDaExcecao(e));
        return;
    }
    Atualizar();
    if (r.Recusados > 0 || r.NaoIdentificados > 0)
        Avisar(QStringLiteral("Retorno do boleto"), r.Texto(), LinhasDe(r.Recusas));
    else
        Informar(QStringLiteral("Retorno do boleto"), r.Texto());
}

void TfrmRETORNOmanutencao::btnArquivarClick() {
    int id = 0;
    for (const TRetornoGuardado& r : ListarRetornos(m_dados))
        if (r.Situacao == 0) {
            id = r.Id;
            break;
        }
    if (id <= 0) return;
    if (!Confirmar(QStringLiteral("Confirmação!"), QStringLiteral("Atenção, esta opção não processa o Arquivo, apenas marca como "
                                                                  "Arquivado. Confirma mesmo assim ?")))
        return;
    try {
        ArquivarRetorno(m_dados, id);
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Retorno"), MensagemDaExcecao(e));
    }
    Atualizar();
}

void TfrmRETORNOmanutencao::keyPressEvent(QKeyEvent* e) {
    if (!TeclaSemModificador(e)) return QDialog::keyPressEvent(e);
    switch (e->key()) {
    case Qt::Key_F2: if (btnNovo->isEnabled()) btnNovoClick(); return;
    case Qt::Key_F3: if (btnProcessar->isEnabled()) btnProcessarClick(); return;
    case Qt::Key_F4: if (btnArquivar->isEnabled()) btnArquivarClick(); return;
    case Qt::Key_F7: btnImprimirClick(); return;
    case Qt::Key_F5: Atualizar(); return;
    default: QDialog::keyPressEvent(e);
    }
}

void TfrmRETORNOmanutencao::btnImprimirClick() {
    if (m_maisNovo <= 0) return;
    try {
        const TImpressaoRetorno r = LerImpressaoRetorno(m_dados, m_maisNovo);
        TRelatorioHtml rel(QStringLiteral("Retorno de Boletos"), r.Cabecalho.value(0));
        for (const QString& l : r.Cabecalho.mid(1)) rel.AddInfo(l);
        rel.LinhasPorPagina = kLinhasPorPaginaImpressa;
        rel.LegendaDaPagina = LegendaDoRetorno();
        const QStringList campos = {QStringLiteral("NOSSO"), QStringLiteral("DOC"),  QStringLiteral("PAGO"), QStringLiteral("JUROS"),
                                    QStringLiteral("DESC"),  QStringLiteral("DESP"), QStringLiteral("OCOR"), QStringLiteral("RC"),
                                    QStringLiteral("NR"),    QStringLiteral("JL"),   QStringLiteral("LT"),   QStringLiteral("LC"),
                                    QStringLiteral("SACADO"), QStringLiteral("CPF")};
        const QStringList titulos = {QStringLiteral("Noss.Num."), QStringLiteral("Vl.Docum."), QStringLiteral("Vl.Pago"),
                                     QStringLiteral("Vl.Juros"), QStringLiteral("Vl.Desc."),  QStringLiteral("Vl.Desp."),
                                     QString::fromUtf8("Ocorrência"), QStringLiteral("Rc."), QStringLiteral("Nr."), QStringLiteral("Jl."),
                                     QStringLiteral("Lt."), QStringLiteral("Lc."), QStringLiteral("Sacado"), QStringLiteral("Doc.")};
        for (int i = 0; i < campos.size(); ++i) {
            const bool dinheiro = i >= 1 && i <= 5;
            rel.AddColuna(titulos[i], campos[i], dinheiro ? TAlinRel::raDireita : TAlinRel::raEsquerda,
                          dinheiro ? QStringLiteral("moeda") : QString(), false);
        }
        int atual = 0;
        TLeituraRelatorio leitura;
        leitura.campos = campos;
        leitura.primeiro = [&atual] { atual = 0; };
        leitura.eof = [&] { return atual >= r.Ocorrencias.size(); };
        leitura.proximo = [&atual] { ++atual; };
        leitura.campo = [&](const QString& nome) {
            const TOcorrenciaImpressa& o = r.Ocorrencias[atual];
            const QVariantList v = {o.NossoNumero, QVariant::fromValue(o.ValorDocumento), QVariant::fromValue(o.Pago),
                                    QVariant::fromValue(o.Juros), QVariant::fromValue(o.Desconto), QVariant::fromValue(o.Despesa),
                                    o.Ocorrencia, o.Recusado, o.SemRegistro, o.JaLiquidado, o.LiquidadoLimite, o.Localizado, o.Sacado,
                                    o.CnpjCpf};
            return TCampo(nome, v.value(campos.indexOf(nome)));
        };
        rel.CarregarLeitura(leitura);
        rel.Abrir();
    } catch (const std::exception& e) {
        MostrarErro(QStringLiteral("Retorno"), MensagemDaExcecao(e));
    }
}
