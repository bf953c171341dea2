#include "boletos/RegrasBoleto.h"

#include "platform/fiscal/boleto/BancosBoleto.h"

namespace regras_boleto {

bool EhBanco(const QString& tipo, const char* nome) { return tipo.trimmed().compare(QLatin1String(nome), Qt::CaseInsensitive) == 0; }

QString NomeDoBanco(const QString& t) {
    if (EhBanco(t, "cobBancoC6")) return QStringLiteral("C6 Bank");
    if (EhBanco(t, "cobBancoInter")) return QStringLiteral("Banco Inter");
    if (EhBanco(t, "cobBTGPactual")) return QStringLiteral("BTG Pactual");
    if (EhBanco(t, "cobBancoCora")) return QStringLiteral("Cora");
    if (EhBanco(t, "cobBancoAsaas")) return QStringLiteral("Asaas");
    return QStringLiteral("banco");
}

QString MensagemSemApiNoSistema(const QString& tipo) {
    const boleto::TBancoConhecido* b = boleto::BancoPorTipo(tipo.trimmed());
    const QString banco = b ? QStringLiteral("%1 - %2").arg(b->Numero, 3, 10, QLatin1Char('0')).arg(b->Nome) : tipo.trimmed();
    return QString::fromUtf8("O registro online pelo banco %1 não é feito por este sistema: ele fala só com a API do C6 Bank, do "
                             "Banco Inter, do BTG Pactual, da Cora e do Asaas.\r\nPara este banco, utilize a forma de registro "
                             "\"CNAB - Remessa/Retorno\".")
        .arg(banco);
}

bool VersaoV2(const QString& versao) {
    const QString v = versao.trimmed().toUpper();
    bool numero = false;
    const int n = v.toInt(&numero);
    return v == QLatin1String("V2") || (numero && n == 2);
}

namespace {
// The charging types whose bank has a web interface for registration (the
// whole list's, wider than the banks this system speaks to).
bool TipoComApi(const QString& t) {
    const boleto::TTipoCobranca* tipo = boleto::TipoDeCobranca(t);
    return tipo && tipo->Acesso != boleto::TAcessoCobranca::Cnab;
}

QString VersaoSugerida(const QString& t) {
    if (EhBanco(t, "cobSantander")) return QStringLiteral("V1");
    if (EhBanco(t, "cobItau") || EhBanco(t, "cobSicred")) return QStringLiteral("V2");
    if (EhBanco(t, "cobBancoob") || EhBanco(t, "cobBancoSicoob")) return QStringLiteral("V3");
    return QStringLiteral("1.2");
}

QString ScopeAutomatico(const QString& t) {
    if (EhBanco(t, "cobBancoob") || EhBanco(t, "cobBancoSicoob"))
        return QStringLiteral("cobranca_boletos_incluir cobranca_boletos_consultar");
    if (EhBanco(t, "cobBancoDoBrasilAPI")) return QStringLiteral("cobrancas.boletos-info cobrancas.boletos-requisicao");
    if (EhBanco(t, "cobBancoDoBrasilWS")) return QStringLiteral("cobranca.registro-boletos");
    if (EhBanco(t, "cobBancoInter")) return QStringLiteral("boleto-cobranca.read boleto-cobranca.write");
    return {};
}
}  // namespace

QString ItemDoTipoDeCobranca(const boleto::TTipoCobranca& t) {
    const QString nome = QLatin1String(t.Nome);
    if (nome == QLatin1String("cobNenhum")) return QString::fromUtf8("(não definido)");
    const char* marca = t.Acesso == boleto::TAcessoCobranca::SoApi      ? " [API]"
                        : t.Acesso == boleto::TAcessoCobranca::CnabEApi ? " [CNAB+API]"
                                                                         : " [CNAB]";
    return QStringLiteral("%1 - %2").arg(t.Numero, 3, 10, QLatin1Char('0')).arg(QLatin1String(t.NomeBanco)) + QLatin1String(marca) +
           QStringLiteral(" - ") + nome.mid(3);
}

QString DicaDaVersaoApiInicial() {
    return QString::fromUtf8("Versão API: vazio = automático (Itaú/Sicredi=V2, Sicoob=V3, Santander=V1).");
}

QString DicaDaVersaoApi(const QString& t) {
    if (EhBanco(t, "cobBancoAsaas"))
        return QString::fromUtf8("Asaas: só registro pela API. Informe a chave de API em Key User (Client ID vazio); Homologação usa o "
                                 "sandbox do Asaas.");
    if (EhBanco(t, "cobBancoCora"))
        return QString::fromUtf8("Cora: só pela API. Informe o Client ID, o certificado e a chave privada; o boleto é o PDF do banco.");
    if (EhBanco(t, "cobBancoC6"))
        return QString::fromUtf8("C6 pela API: o banco numera o boleto (carteiras 15 e 21); na 16 vai o número do sistema.");
    if (!TipoComApi(t)) return QString::fromUtf8("Banco sem API no ACBr: utilize a forma CNAB (remessa/retorno).");
    const QString v = VersaoSugerida(t), s = ScopeAutomatico(t);
    if (!s.isEmpty())
        return QString::fromUtf8("API versão ") + v + QString::fromUtf8(" | Scope automático: ") + s +
               QStringLiteral("  (campos vazios = preenchidos automaticamente)");
    return QString::fromUtf8("API versão sugerida ") + v + QString::fromUtf8(" (vazio = automático). Informe o Scope conforme o manual do banco.");
}

bool BoletoSoPorPdfDoBanco(const QString& t) { return EhBanco(t, "cobBancoAsaas") || EhBanco(t, "cobBancoCora"); }
bool BancoSoRegistraPelaApi(const QString& t) { return BoletoSoPorPdfDoBanco(t); }

bool BancoNumeraOBoleto(const QString& t, bool online, const QString& versao, const QString& carteira) {
    if (BoletoSoPorPdfDoBanco(t)) return true;
    if (!EhBanco(t, "cobBancoC6") || !online) return false;
    const QString c = carteira.trimmed();
    if (VersaoV2(versao)) return c == QLatin1String("15") || c == QLatin1String("21");
    return c != QLatin1String("16");
}

bool BoletoImpressoPeloPdfDoBanco(const QString& t, bool online, const QString& versao, const QString& carteira) {
    return BancoNumeraOBoleto(t, online, versao, carteira) || (EhBanco(t, "cobBancoInter") && online);
}

bool BaixaPeloIdDaCobranca(const QString& t, bool pix) {
    return EhBanco(t, "cobBancoC6") || EhBanco(t, "cobBTGPactual") || EhBanco(t, "cobBancoCora") ||
           EhBanco(t, "cobBancoAsaas") || (EhBanco(t, "cobBancoInter") && pix);
}

TAmbienteBanco AmbienteDoBanco(const QString& t, bool homologacao) {
    if (!homologacao) return TAmbienteBanco::Producao;
    return EhBanco(t, "cobBancoAsaas") ? TAmbienteBanco::Sandbox : TAmbienteBanco::Homologacao;
}

bool CredenciaisInformadas(const QString& t, const QString& clientId, const QString& keyUser, const QString& arqCrt,
                           const QString& arqPfx) {
    if (EhBanco(t, "cobBancoAsaas")) return !keyUser.trimmed().isEmpty();
    return !clientId.trimmed().isEmpty() || !arqPfx.trimmed().isEmpty() || !arqCrt.trimmed().isEmpty();
}

QString MensagemFaltamCredenciais(const QString& t) {
    if (EhBanco(t, "cobBancoAsaas"))
        return QStringLiteral("Informe a chave de API do Asaas no campo Key User para utilizar o registro online.");
    return QStringLiteral("Informe as credenciais da API (Client ID/Secret e/ou certificado) para utilizar o registro online.");
}

bool BancoSemImplementacao(const QString& t) {
    const boleto::TBancoConhecido* b = boleto::BancoPorTipo(t);
    return !b || b->Numero == 0;
}

bool BoletoVivoNoBanco(const QString& s) {
    const QString t = s.trimmed().toUpper();
    return t == QLatin1String("R") || t == QLatin1String("P");
}

}  // namespace regras_boleto

#include <QJsonArray>
#include <QLocale>
#include <QJsonDocument>
#include <QJsonObject>

namespace regras_boleto {
namespace {
QString Primeiro(const QString& a, const QString& b) { return a.trimmed().isEmpty() ? b.trimmed() : a.trimmed(); }
QString SoDigitos(const QString& t) {
    QString d;
    for (QChar c : t)
        if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) d += c;
    return d;
}
// A member that is a JSON string or number, trimmed; anything else empty.
QString Membro(const QJsonValue& raiz, std::initializer_list<const char*> caminho) {
    QJsonValue v = raiz;
    for (const char* n : caminho) {
        if (!v.isObject()) return {};
        v = v.toObject().value(QLatin1String(n));
    }
    if (v.isString()) return v.toString().trimmed();
    if (v.isDouble()) return QString::number(v.toDouble(), 'g', 17).trimmed();
    return {};
}
QJsonValue Raiz(const QString& json) {
    const QJsonDocument d = QJsonDocument::fromJson(json.toUtf8());
    if (d.isArray()) return d.array();
    if (d.isObject()) return d.object();
    return {};
}
}  // namespace

QString NossoNumeroDaResposta(const boleto::TRespostaApi& r) { return Primeiro(r.NossoNumero, r.TituloNossoNumero); }
QString LinhaDigitavelDaResposta(const QString& tipo, const boleto::TRespostaApi& r) {
    return EhBanco(tipo, "cobBancoAsaas") ? QString() : Primeiro(r.Linha, r.TituloLinha);
}
QString CodigoDeBarrasDaResposta(const boleto::TRespostaApi& r) {
    const QString d = SoDigitos(r.CodigoBarras);
    return d.isEmpty() ? SoDigitos(r.TituloCodigoBarras) : d;
}
QString LinkDoPdfDaResposta(const boleto::TRespostaApi& r) { return Primeiro(r.Url, r.UrlPdf); }

QString IdDaCobrancaDaResposta(const QString& tipo, const QString& versao, const boleto::TRespostaApi& r) {
    if (EhBanco(tipo, "cobBancoC6") && VersaoV2(versao)) return r.TituloNossoNumeroCorrespondente.trimmed();
    if (EhBanco(tipo, "cobBTGPactual")) return r.TituloSeuNumero.trimmed();
    return Primeiro(r.Id, r.TituloNossoNumeroCorrespondente);
}

QString IdDaCobrancaNoJson(const QString& tipo, const QString& versao, const QString& json) {
    const QJsonValue raiz = Raiz(json);
    if (EhBanco(tipo, "cobBancoC6")) return Membro(raiz, {VersaoV2(versao) ? "external_reference_id" : "id"});
    if (EhBanco(tipo, "cobBancoInter")) return Primeiro(Membro(raiz, {"codigoSolicitacao"}), Membro(raiz, {"cobranca", "codigoSolicitacao"}));
    if (EhBanco(tipo, "cobBTGPactual")) return raiz.isArray() ? Membro(raiz.toArray().at(0), {"bankSlipId"}) : QString();
    if (EhBanco(tipo, "cobBancoCora") || EhBanco(tipo, "cobBancoAsaas")) return Membro(raiz, {"id"});
    return {};
}

QString LinkDoPdfNoJson(const QString& tipo, const QString& json) {
    if (EhBanco(tipo, "cobBancoCora")) return Membro(Raiz(json), {"payment_options", "bank_slip", "url"});
    if (EhBanco(tipo, "cobBancoAsaas")) return Membro(Raiz(json), {"bankSlipUrl"});
    return {};
}

QString PixCopiaEColaNoJson(const QString& tipo, const QString& versao, const QString& json) {
    if (EhBanco(tipo, "cobBancoC6") && VersaoV2(versao)) return Membro(Raiz(json), {"payment_method", "pix", "qr_code"});
    if (EhBanco(tipo, "cobBancoInter")) return Membro(Raiz(json), {"pix", "pixCopiaECola"});
    return {};
}

bool AplicarIdDaCobranca(const QString& tipo, bool pix, QString& id) {
    id = id.trimmed();
    if (!BaixaPeloIdDaCobranca(tipo, pix)) return true;
    if (id.isEmpty()) return false;
    if (EhBanco(tipo, "cobBTGPactual") && !id.startsWith(QLatin1Char('/'))) id.prepend(QLatin1Char('/'));
    return true;
}

QString MensagemSemIdDaCobranca(const QString& tipo, const QString& qual) {
    const QString banco = NomeDoBanco(tipo);
    return QString::fromUtf8("O registro do boleto ") + qual + QString::fromUtf8(" não guardou o id da cobrança no ") + banco +
           QString::fromUtf8(", e é por esse id que a baixa é pedida. Baixe a cobrança pelo painel do ") + banco + QLatin1Char('.');
}

QString TextoDaResposta(const boleto::TRespostaApi& r) {
    QString t = (r.CodigoRetorno + QLatin1Char(' ') + r.MensagemRetorno).trimmed();
    for (const boleto::TRejeicaoApi& j : r.Rejeicoes)
        t += QStringLiteral("\r\n") + j.Codigo + QStringLiteral(" - ") + j.Mensagem + QLatin1Char(' ') + j.Ocorrencia;
    return t.trimmed();
}

bool ConferirRespostas(const QList<boleto::TRespostaApi>& respostas, const QStringList& documentos, QString& oMsg) {
    oMsg.clear();
    if (respostas.isEmpty()) {
        oMsg = QString::fromUtf8("Nenhum título foi enviado ao banco.");
        return false;
    }
    QStringList descricoes;
    for (int i = 0; i < respostas.size(); ++i) {
        const boleto::TRespostaApi& r = respostas[i];
        if (r.Confirmado()) continue;
        QString d = r.Http == 0 ? QString::fromUtf8("O banco não respondeu (sem conexão ou tempo esgotado).")
                    : (r.Http < 200 || r.Http > 299) ? QString::fromUtf8("O banco recusou o registro (HTTP %1).").arg(r.Http)
                                                     : QString::fromUtf8("O banco devolveu rejeição (HTTP %1).").arg(r.Http);
        if (respostas.size() > 1) d = QString::fromUtf8("Título ") + documentos.value(i, QString::number(i + 1)) + QStringLiteral(": ") + d;
        QStringList retorno;
        for (const QString& p : {r.CodigoRetorno.trimmed(), r.MensagemRetorno.trimmed()})
            if (!p.isEmpty()) retorno << p;
        if (!retorno.isEmpty()) d += QStringLiteral("\r\n") + retorno.join(QStringLiteral(" - "));
        for (const boleto::TRejeicaoApi& j : r.Rejeicoes) {
            QStringList partes;
            for (const QString& p : {j.Codigo.trimmed(), j.Mensagem.trimmed()})
                if (!p.isEmpty()) partes << p;
            QString linha = partes.join(QStringLiteral(" - "));
            if (!j.Ocorrencia.trimmed().isEmpty()) linha = (linha + QLatin1Char(' ') + j.Ocorrencia.trimmed()).trimmed();
            if (!linha.isEmpty()) d += QStringLiteral("\r\n") + linha;
        }
        descricoes << d;
    }
    oMsg = descricoes.join(QStringLiteral("\r\n\r\n"));
    return descricoes.isEmpty();
}

QString MensagemRegistroNaoConfirmado(const QString& descricoes) {
    return QString::fromUtf8("O banco não confirmou o registro do boleto, e ele não foi gerado.\r\n\r\n") + descricoes +
           QString::fromUtf8("\r\n\r\nResolva o que o banco apontou (ou a conexão, se ele não respondeu) e gere o boleto de novo.");
}

int PosicaoDoLayout(const QString& nome) {
    static const QStringList nomes = {"lPadrao",         "lCarne",       "lFatura",      "lPadraoEntrega",
                                      "lReciboTopo",     "lPadraoEntrega2", "lFaturaDetal", "lTermica80mm",
                                      "lPadraoPIX",      "lPrestaServicos", "lCarneA5"};
    return static_cast<int>(nomes.indexOf(nome.trimmed()));
}

QStringList DetalhesDaFatura(const QString& documento, const QDate& vencimento, const Decimal& valor) {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    return {QStringLiteral("Referente ao documento ") + documento + QStringLiteral(" com vencimento em ") +
                vencimento.toString(QStringLiteral("dd/MM/yyyy")),
            QStringLiteral("Valor do documento: R$ ") + br.toString(valor.Arredondado(2).ParaDouble(), 'f', 2)};
}

QStringList InstrucoesDeAtraso(const Decimal& multa, const Decimal& juros, int dias) {
    const QLocale br(QLocale::Portuguese, QLocale::Brazil);
    const auto pct = [&](const Decimal& v) { return br.toString(v.Arredondado(2).ParaDouble(), 'f', 2); };
    QStringList l;
    if (multa > Decimal()) l << QString::fromUtf8("Após o vencimento, cobrar multa de %1%.").arg(pct(multa));
    if (juros > Decimal()) l << QString::fromUtf8("Após o vencimento, cobrar juros de %1% ao mês.").arg(pct(juros));
    if (dias > 0) l << QString::fromUtf8("Sujeito a protesto %1 dia(s) corrido(s) após o vencimento.").arg(dias);
    return l;
}

QString CodigoDeInstrucao(const QString& texto) { return texto.trimmed().left(2).leftJustified(2, QLatin1Char('0')); }

QString TextoRetornoRegistro(const QList<boleto::TRespostaApi>& respostas, const QList<boleto::TTituloApi>& titulos) {
    QLocale br(QLocale::Portuguese, QLocale::Brazil);
    br.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString dataBr = QStringLiteral("dd/MM/yyyy");
    QString t;
    const auto linha = [&](const QString& l) { t += l + QStringLiteral("\r\n"); };
    const auto par = [&](const char* chave, const QString& valor) { linha(QLatin1String(chave) + QLatin1Char('=') + valor); };
    for (int i = 0; i < respostas.size(); ++i) {
        const boleto::TRespostaApi& r = respostas[i];
        const boleto::TTituloApi s = titulos.value(i);
        par("Cod_Retorno", r.CodigoRetorno);
        par("Msg_Retorno", r.MensagemRetorno);
        par("Ori_Retorno", r.Origem);
        par("HTTP_Result", QString::number(r.Http));
        par("JSON", r.Json);
        for (int j = 0; j < r.Rejeicoes.size(); ++j) {
            const boleto::TRejeicaoApi& x = r.Rejeicoes[j];
            linha(QStringLiteral("[Rejeicao%1]").arg(j));
            par("Campo", x.Campo);
            par("Codigo", x.Codigo);
            par("Versao", x.Versao);
            par("Mensagem", x.Mensagem);
            par("Ocorrencia", x.Ocorrencia);
            par("Valor", x.Valor);
            linha({});
        }
        linha(QStringLiteral("HEADER"));
        for (const char* k : {"Versao", "Autenticacao", "Usuario_Servico", "Usuario"}) par(k, {});
        par("Operacao", QStringLiteral("tpInclui"));
        for (const char* k : {"Indice", "Sistema_Origem", "Agencia", "ID_Origem", "Data_Hora", "ID_Processo"}) par(k, {});
        linha(QStringLiteral("DADOS"));
        par("Excessao", {});
        linha(QStringLiteral("CONTROLE_NEGOCIAL"));
        par("Origem_Retorno", r.Origem);
        par("NSU", {});
        par("Cod_Retorno", r.CodigoRetorno);
        par("Msg_Retorno", r.MensagemRetorno);
        linha(QStringLiteral("COMPROVANTE"));
        par("Data", {});
        par("Hora", {});
        linha(QStringLiteral("ID_BOLETO"));
        par("Codigo_Barras", r.CodigoBarras);
        par("Linha_Digitavel", r.Linha);
        par("Nosso_Numero", r.NossoNumero);
        par("URL", r.Url);
        linha(QStringLiteral("CONSULTA_BOLETO"));
        par("Numero_Documento", s.SeuNumero);
        par("Data_Vencimento", s.Vencimento.toString(dataBr));
        par("Valor", br.toString(s.Valor.Arredondado(2).ParaDouble(), 'f', 2));
        linha({});
        if (r.TituloCodigoBarras.trimmed().isEmpty()) continue;
        linha(QStringLiteral("TITULO_RETORNO"));
        par("vencimento_titulo", s.Vencimento.toString(dataBr));
        par("tipo_carteira_titulo", {});
        par("nosso_numero", r.TituloNossoNumero);
        par("seu_numero", r.TituloSeuNumero);
        par("especie", {});
        par("codigo_barras", r.TituloCodigoBarras);
        par("numero_linha_digitavel", r.TituloLinha);
        for (const char* k : {"local_pagamento", "data_processamento", "data_emissao", "uso_banco"}) par(k, {});
        par("valor_titulo", br.toString(s.Valor.Arredondado(2).ParaDouble(), 'f', 2));
        for (const char* k : {"valor_desconto", "valor_outra_deducao", "valor_juro_multa", "valor_outro_acrescimo"}) par(k, {});
        par("valor_total_cobrado", br.toString(s.Valor.Arredondado(2).ParaDouble(), 'f', 2));
        par("texto_informacao_cliente_beneficiario", s.Mensagem);
    }
    return t;
}

bool ComparaCodigoDeBarras(const QString& tipo) { return EhBanco(tipo, "cobBancoC6") || EhBanco(tipo, "cobBancoInter"); }

QString LinhaParaCodigoDeBarras(const QString& linha) {
    const QString d = SoDigitos(linha);
    if (d.size() == 44) return d;
    if (d.size() != 47) return {};
    return d.mid(0, 4) + d.mid(32, 1) + d.mid(33, 14) + d.mid(4, 5) + d.mid(10, 10) + d.mid(21, 10);
}

QString DiferencasDoCodigoDeBarras(const QString& tipo, const QString& doBanco, const QString& doSistema) {
    const QString b = SoDigitos(doBanco), s = SoDigitos(doSistema);
    if (b.size() != 44 || s.size() != 44) return {};
    struct TParte {
        const char* nome;
        int de, ate;  // 1-based positions in the bar code
    };
    static const QList<TParte> c6 = {{"o código do cedente", 20, 31}, {"a carteira", 42, 43}};
    static const QList<TParte> inter = {{"a agência", 20, 23}, {"a carteira", 24, 26}, {"o código do cedente", 27, 33}};
    const QList<TParte>* partes = EhBanco(tipo, "cobBancoC6") ? &c6 : EhBanco(tipo, "cobBancoInter") ? &inter : nullptr;
    if (!partes) return {};
    QStringList difere;
    for (const TParte& p : *partes) {
        const QString nb = b.mid(p.de - 1, p.ate - p.de + 1), ns = s.mid(p.de - 1, p.ate - p.de + 1);
        if (nb != ns)
            difere << QString::fromUtf8(p.nome) + QStringLiteral(" (no banco ") + nb + QString::fromUtf8(", na configuração ") + ns +
                          QLatin1Char(')');
    }
    return difere.join(QStringLiteral("; "));
}

QString MensagemCodigoNaoConfere(const QString& documentos, const QString& tipo, const QString& acao, const QString& diferencas) {
    QString m = QStringLiteral("O boleto do documento ") + documentos + QStringLiteral(" foi registrado no ") + NomeDoBanco(tipo) +
                QString::fromUtf8(", mas o código de barras que o sistema monta não é o da cobrança registrada, e por isso ele não "
                                  "foi ") + acao + QStringLiteral(".\r\n\r\n");
    if (!diferencas.isEmpty())
        m += QStringLiteral("Não bate com o banco: ") + diferencas + QString::fromUtf8(". Acerte em Financeiro > Boleto > Configuração");
    else
        m += QString::fromUtf8("Confira a agência, o código do cedente e a carteira em Financeiro > Boleto > Configuração");
    return m + QString::fromUtf8(" e peça o boleto de novo: o registro no banco já existe e não é refeito.\r\n\r\n"
                                 "A linha digitável do banco está em Financeiro > Boleto > Boletos Emitidos, e o boleto, no painel "
                                 "do banco.");
}

QString MensagemBancoSemCodigo(const QString& documentos, const QString& tipo, const QString& acao) {
    const QString banco = NomeDoBanco(tipo);
    return QStringLiteral("O boleto do documento ") + documentos + QStringLiteral(" foi registrado no ") + banco +
           QString::fromUtf8(", mas o banco não devolveu o código de barras dele na resposta do registro, e por isso ele não foi ") +
           acao + QStringLiteral(".\r\n\r\nA cobrança existe no banco: abra o boleto pelo painel do ") + banco + QLatin1Char('.');
}

QString MotivoSegundaViaRecusada(TFalhaSegundaVia falha, const QString& diferencas) {
    switch (falha) {
    case TFalhaSegundaVia::SemRegistro:
        return QString::fromUtf8("o registro deste boleto não está em Financeiro > Boleto > Boletos Emitidos: abra a cobrança pelo "
                                 "painel do banco");
    case TFalhaSegundaVia::SemLinha:
        return QString::fromUtf8("o registro deste boleto não guardou a linha digitável do banco (o banco não a devolveu na "
                                 "resposta do registro): abra a cobrança pelo painel do banco");
    case TFalhaSegundaVia::NaoConfere:
        break;
    }
    if (!diferencas.isEmpty())
        return QString::fromUtf8("o boleto que o sistema imprimiria não é o registrado no banco. Não bate com o banco: ") + diferencas +
               QString::fromUtf8(". Acerte em Financeiro > Boleto > Configuração e peça a 2ª via de novo");
    return QString::fromUtf8("o boleto que o sistema imprimiria não é o registrado no banco. Confira a agência, o código do "
                             "cedente e a carteira em Financeiro > Boleto > Configuração; a linha digitável do banco está em "
                             "Financeiro > Boleto > Boletos Emitidos");
}

}  // namespace regras_boleto
