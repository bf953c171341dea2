/*
 * Turns what comes back from sending a note, either a status code or a free text, into a message
 * with title, explanation, advice, severity and a retry flag. Codes go through TraduzirCStat,
 * which reads the constant tables. Texts go through TraduzirErroSEFAZ or TraduzirMensagemSEFAZ,
 * which sort them into refusals, certificate failures, silence and XML validation errors, and hand
 * a recognised refusal to TraduzirCStat. These two call each other, and the shared test
 * EhRejeicaoSEFAZ is what stops them from looping. The tables are constant and no state is kept
 * between calls.
 */
#include "fiscal/nfe/MensagemSEFAZ.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <QStringList>
#include <initializer_list>
#include <vector>

namespace {
// A code with its complete message. TraduzirCStat scans the rows in order and takes the first with
// the code, so a second row for the same code would not be reached. The texts are UTF-8 literals
// converted at the moment of use.
struct TLinha {
    int cStat;
    const char* titulo;
    TSeveridadeSEFAZ severidade;
    // Copied to PermiteRetry. It is independent of the severity: 105 is plain information with a
    // retry, 204 is an alert without one.
    bool retry;
    // Replaces the authority's own text: for a code with a row, the xMotivo given to TraduzirCStat
    // does not appear in the message.
    const char* descricao;
    const char* acao;
};
// One advice shared by a group of codes. It supplies the action alone; title and description of
// these codes are put together in TraduzirCStat.
struct TConselho {
    const char* acao;
    std::vector<int> codigos;
};
// The advice for a field of the XML that failed validation, found by the field's tag name in
// AcaoPorCampo.
struct TCampoAcao {
    // Written in upper case because AcaoPorCampo raises the field name before comparing; a
    // lower-case entry would not match. An empty list matches whatever field arrives.
    std::vector<const char*> campos;
    const char* acao;
};

// The code table: the rows whose severity or retry differ from a plain
// refusal, the advice texts shared by groups of codes, and every code the
// table knows.
const TLinha kLinhas[] = {
    {100, "Autorizado o uso da NFCe", TSeveridadeSEFAZ::svSucesso, false, "A NFCe foi aceita pela SEFAZ.", "Nenhuma acao necessaria."},
    {101, "Cancelamento homologado", TSeveridadeSEFAZ::svSucesso, false, "O cancelamento da NFCe foi aceito pela SEFAZ.", "A NFCe foi cancelada com sucesso. Verifique se o estoque foi devolvido."},
    {102, "Inutilizacao homologada", TSeveridadeSEFAZ::svSucesso, false, "A faixa de numeracao foi inutilizada com sucesso.", "Os numeros estao registrados como inutilizados na SEFAZ."},
    {103, "Lote recebido", TSeveridadeSEFAZ::svInfo, false, "O lote foi recebido pela SEFAZ e esta em processamento.", "Aguarde alguns segundos e consulte o protocolo."},
    {104, "Lote processado", TSeveridadeSEFAZ::svSucesso, false, "A SEFAZ terminou de processar o lote.", "Consulte a NFCe para obter o protocolo."},
    {105, "Lote em processamento", TSeveridadeSEFAZ::svInfo, true, "O lote ainda nao foi processado pela SEFAZ.", "Aguarde mais alguns segundos antes de tentar consultar novamente."},
    {107, "Servico em operacao", TSeveridadeSEFAZ::svSucesso, false, "A SEFAZ esta online e operando normalmente.", "Pode emitir NFCe normalmente."},
    {108, "Servico paralisado momentaneamente", TSeveridadeSEFAZ::svAlerta, true, "A SEFAZ esta temporariamente indisponivel.", "Na NFC-e, a retransmissao automatica tenta de novo em breve; para venda urgente, entre em contingencia (NFC-e offline). Na NF-e, transmita de novo em alguns minutos: se a SEFAZ continuar parada, o Transmitir (F3) oferece a emissao em contingencia."},
    {109, "Servico paralisado sem previsao", TSeveridadeSEFAZ::svAlerta, true, "A SEFAZ esta fora do ar sem previsao de retorno.", "Na NFC-e, entre em contingencia (NFC-e offline) e retransmita quando o servico voltar. Na NF-e, o Transmitir (F3) oferece a emissao em contingencia enquanto a SEFAZ estiver fora."},
    {113, "SVC em processo de desativacao", TSeveridadeSEFAZ::svAlerta, true, "Regra K05.3 da NT 2013.007: SVC sera desabilitada para a UF informada em ate 15 minutos (a Sefaz de origem esta voltando).", "A SVC so recebe NF-e com o status 107 (MOC, Anexo III, 2.1.3.4). Aguarde alguns minutos e transmita pela emissao normal."},
    {120, "Autorizado com alerta", TSeveridadeSEFAZ::svAlerta, false, "A NFCe foi autorizada e esta valida. A SEFAZ apontou uma inconsistencia que nao impede a emissao (NT 2026.002).", "Nenhuma acao necessaria. NAO reemita: a nota ja esta na SEFAZ."},
    {124, "EPEC Autorizado", TSeveridadeSEFAZ::svAlerta, true, "Consulta da NF-e (NT 2014.001, 5.6): existe somente o EPEC desta chave, sem a NF-e correspondente.", "Transmita a NF-e do EPEC: Fiscal > NF-e, aba Contingencia, Alterar e Transmitir."},
    {135, "Evento registrado e vinculado a NFCe", TSeveridadeSEFAZ::svSucesso, false, "O evento (cancelamento, CCe) foi homologado e vinculado a NFCe.", "A operacao foi concluida com sucesso."},
    {150, "Autorizado fora de prazo", TSeveridadeSEFAZ::svAlerta, false, "A NFCe foi autorizada apos o prazo normal.", "Nenhuma acao necessaria. A NFCe esta valida."},
    {151, "Cancelamento homologado fora de prazo", TSeveridadeSEFAZ::svAlerta, false, "O cancelamento foi aceito apos o prazo legal de 30 minutos.", "A NFCe foi cancelada. Verifique normas estaduais."},
    {155, "Cancelamento homologado fora de prazo", TSeveridadeSEFAZ::svAlerta, false, "A SEFAZ aceitou o cancelamento mesmo fora do prazo legal.", "Cancelamento efetivado. Confira regras estaduais sobre prazo."},
    {204, "Duplicidade de NFCe", TSeveridadeSEFAZ::svAlerta, false, "Ja existe uma NFCe autorizada com esta chave.", "O sistema vai consultar a chave automaticamente e marcar como Transmitida."},
    {215, "Falha no schema XML", TSeveridadeSEFAZ::svErro, true, "O XML enviado nao respeita o schema oficial da nota.", "Pode haver um campo invalido ou faltando. Veja os detalhes tecnicos e confira o cadastro."},
    {217, "NFCe nao consta na base da SEFAZ", TSeveridadeSEFAZ::svAlerta, true, "A NFCe consultada nao foi localizada.", "Verifique a chave de acesso. Para envios em contingencia, aguarde retransmissao."},
    {218, "Nota ja cancelada na SEFAZ", TSeveridadeSEFAZ::svInfo, false, "A nota ja consta como cancelada na SEFAZ.", "Nao e necessario cancelar novamente."},
    {236, "Chave de acesso com digito verificador invalido", TSeveridadeSEFAZ::svErro, true, "O digito verificador da chave de acesso nao confere com o resto da chave.", "Erro interno na montagem da chave. Tente retransmitir; persistindo, guarde o XML e avise o suporte."},
    {243, "XML mal formado", TSeveridadeSEFAZ::svErro, true, "A SEFAZ rejeitou o XML por problema estrutural.", "Confira caracteres especiais nas descricoes de produto e nos campos de texto livre."},
    {461, "Percentual de GLP informado em produto que nao e GLP", TSeveridadeSEFAZ::svErro, true, "Os campos de percentual de GLP, GLGNn ou GLGNi foram enviados para item que nao e GLP.", "Confira o cadastro tributario do produto: esses percentuais valem so para gas liquefeito."},
    {468, "NF-e com Tipo Emissao = 4, sem EPEC correspondente", TSeveridadeSEFAZ::svAlerta, true, "Regra 2AB08-40 da NT 2014.001: a Sefaz de origem ainda nao tem o EPEC desta chave. O EPEC registrado no Ambiente Nacional chega a ela pelo compartilhamento entre os ambientes, que leva alguns minutos (NT 2014.001, item 6.2).", "Transmita de novo em alguns minutos: a nota continua em contingencia e vai com o mesmo XML. Se a recusa continuar depois de uma hora, confira o EPEC desta chave na Consulta Publica do Portal da NF-e."},
    {502, "Campo Id nao corresponde a chave de acesso", TSeveridadeSEFAZ::svErro, true, "O Id da nota nao e a concatenacao dos campos que formam a chave de acesso.", "Falha interna na geracao do XML. Tente retransmitir; persistindo, guarde o XML e avise o suporte."},
    {528, "Valor do ICMS difere de base x aliquota", TSeveridadeSEFAZ::svErro, true, "O valor de ICMS enviado nao e o resultado da base de calculo vezes a aliquota do item.", "Confira base e aliquota no cadastro tributario do produto, recalcule os impostos e retransmita."},
    {532, "Total do ICMS difere da soma dos itens", TSeveridadeSEFAZ::svErro, true, "O ICMS do total da nota nao bate com a soma do ICMS dos itens.", "Na NF-e, abra a nota e grave de novo (F2 - Gravar), que refaz os totais, e transmita. Se persistir, ou se for NFC-e (montada pelo sistema a partir da venda), guarde o XML e avise o suporte."},
    {533, "Total da base do ICMS-ST difere da soma dos itens", TSeveridadeSEFAZ::svErro, true, "A base do ICMS-ST no total da nota nao bate com a soma das bases dos itens.", "Na NF-e, abra a nota e grave de novo (F2 - Gravar), que refaz os totais, e transmita. Se persistir, confira MVA, modalidade da base e reducao no cadastro dos produtos com ST."},
    {534, "Total do ICMS-ST difere da soma dos itens", TSeveridadeSEFAZ::svErro, true, "O ICMS-ST do total da nota nao bate com a soma do ICMS-ST dos itens.", "Na NF-e, abra a nota e grave de novo (F2 - Gravar), que refaz os totais, e transmita. Se persistir, ou se for NFC-e (montada pelo sistema a partir da venda), guarde o XML e avise o suporte."},
    {539, "Duplicidade com chave divergente", TSeveridadeSEFAZ::svAlerta, false, "Existe transmissao anterior bem-sucedida com chave diferente.", "O sistema vai recuperar a chave correta a partir da resposta da SEFAZ."},
    {557, "A Justificativa de entrada em contingencia deve ser informada", TSeveridadeSEFAZ::svErro, true, "Regra B28-20 do MOC 7.0, Anexo I: na contingencia (tpEmis 2, 4, 5 ou 9) dhCont e xJust sao obrigatorios.", "Informe o motivo da contingencia (aba Contingencia da nota, minimo de 15 caracteres) e transmita de novo."},
    {558, "Data de entrada em contingencia posterior a data de recebimento", TSeveridadeSEFAZ::svErro, true, "Regra B28-30 do MOC 7.0, Anexo I (tolerancia de 5 minutos).", "Confira a data e a hora deste computador."},
    {568, "Falta o atributo versao na raiz do lote", TSeveridadeSEFAZ::svErro, true, "O lote enviado nao trouxe o atributo \"versao\" na tag raiz.", "Falha na geracao do XML. Atualize o componente ACBr e retransmita."},
    {597, "CFOP de importacao sem os dados de IPI", TSeveridadeSEFAZ::svErro, true, "Item com CFOP de importacao precisa trazer o grupo de IPI, que nao veio na nota.", "Preencha o IPI no cadastro tributario do produto importado, ou corrija o CFOP do item."},
    {605, "Total dos servicos difere da soma dos itens de ISSQN", TSeveridadeSEFAZ::svErro, true, "O total de servicos nao bate com a soma dos itens sujeitos ao ISSQN.", "Confira os itens marcados como servico e recalcule antes de retransmitir."},
    {613, "Chave de acesso difere da que a SEFAZ tem", TSeveridadeSEFAZ::svAlerta, true, "Ja existe nota com esta serie e numero na base da SEFAZ, gravada com chave de acesso diferente.", "O sistema vai recuperar a chave correta a partir da resposta da SEFAZ."},
    {614, "Chave de acesso com codigo de UF invalido", TSeveridadeSEFAZ::svErro, true, "O codigo de UF gravado na chave de acesso nao existe.", "Confira o Estado em Cadastros > Empresa e retransmita."},
    {627, "Valor do ICMS desonerado nao informado", TSeveridadeSEFAZ::svErro, true, "A operacao tem desoneracao de ICMS e o valor desonerado nao foi enviado.", "Preencha o ICMS desonerado e o motivo da desoneracao no cadastro tributario do produto."},
    {628, "Total da nota acima do limite da SEFAZ", TSeveridadeSEFAZ::svErro, true, "O valor total da nota passou do limite que a SEFAZ aceita para este emitente.", "Confira os valores da venda. Estando certo, divida em mais de uma nota ou peca liberacao de limite na SEFAZ."},
    {656, "Consumo indevido", TSeveridadeSEFAZ::svAlerta, true, "Excesso de consultas ou envios em curto periodo.", "O sistema vai aguardar 5 minutos antes de tentar novamente."},
    {692, "Ja existe EPEC para esta serie e numero", TSeveridadeSEFAZ::svErro, true, "Esta serie e numero ja tem um EPEC (contingencia) registrado na SEFAZ.", "Transmita a nota que corresponde ao EPEC, em vez de emitir outra com o mesmo numero."},
    {696, "Falta marcar Consumidor Final", TSeveridadeSEFAZ::svErro, true, "O cliente esta cadastrado como NAO contribuinte de ICMS, e nesse caso a nota tem de sair como venda a consumidor final.", "Marque Consumidor Final na nota, ou informe a IE do cliente no cadastro se ele for contribuinte."},
    {704, "NFC-e com data-hora de emissao atrasada", TSeveridadeSEFAZ::svErro, true, "A Sefaz recebeu a nota alguns minutos depois da data e hora de emissao gravadas nela: o relogio ou o fuso horario do computador esta atrasado, ou o envio demorou (internet lenta, retransmissao depois de uma falha).", "Confira a data, a hora e o fuso horario do Windows e transmita de novo pelo F5 - Transmitir em Fiscal > NFC-e: a nota e montada com a hora do momento e o mesmo numero. Nao cancele a venda nem inutilize o numero. Se o cupom ja foi impresso como EMITIDA EM CONTINGENCIA, fale com o contador antes de qualquer acao."},
    {705, "NFC-e com data de entrada/saida", TSeveridadeSEFAZ::svErro, true, "A NFC-e nao pode trazer data de entrada/saida, e o XML enviou esse campo.", "Falha na geracao do XML da NFC-e. Guarde o XML e avise o suporte."},
    {732, "CFOP nao combina com o destino", TSeveridadeSEFAZ::svErro, true, "Os itens estao com CFOP de operacao INTERESTADUAL (2.xxx ou 6.xxx), mas o cliente e da mesma UF da empresa.", "Troque o CFOP dos itens para o da operacao interna (5.xxx na saida, 1.xxx na entrada), ou corrija a UF do cliente no cadastro."},
    {733, "CFOP nao combina com o destino", TSeveridadeSEFAZ::svErro, true, "Os itens estao com CFOP de operacao INTERNA (1.xxx ou 5.xxx), mas o cliente e de outra UF.", "Troque o CFOP dos itens para o da operacao interestadual (6.xxx na saida, 2.xxx na entrada), ou corrija a UF do cliente no cadastro."},
    {806, "Operacao com ICMS-ST sem o CEST", TSeveridadeSEFAZ::svErro, true, "Um item com substituicao tributaria foi enviado sem o CEST, que e obrigatorio nessa operacao.", "Informe o CEST na aba Tributacao do cadastro do produto e retransmita."},
    {850, "Vencimento de parcela ausente ou fora de ordem", TSeveridadeSEFAZ::svErro, true, "Uma duplicata ficou sem data de vencimento, ou vence antes da parcela anterior.", "Confira as parcelas da nota: toda duplicata precisa de vencimento, em ordem crescente."},
    {859, "Total do FCP retido por ST difere da soma dos itens", TSeveridadeSEFAZ::svErro, true, "O FCP retido anteriormente por substituicao tributaria no total da nota nao bate com a soma dos itens.", "Abra a nota e grave de novo (F2 - Gravar), que refaz os totais, e transmita. Confira o FCP-ST retido (R$/un) no cadastro dos produtos com CST 60 ou CSOSN 500."},
    {861, "Total do FCP difere da soma dos itens", TSeveridadeSEFAZ::svErro, true, "O Fundo de Combate a Pobreza no total da nota nao bate com a soma do FCP dos itens.", "Na NF-e, abra a nota e grave de novo (F2 - Gravar), que refaz os totais, e transmita. Se persistir, confira o % de FCP no cadastro dos produtos."},
    {862, "Total do FCP-ST difere da soma dos itens", TSeveridadeSEFAZ::svErro, true, "O Fundo de Combate a Pobreza retido por ST no total da nota nao bate com a soma dos itens.", "Abra a nota e grave de novo (F2 - Gravar), que refaz os totais, e transmita. Se persistir, confira o % de FCP-ST no cadastro dos produtos com substituicao tributaria."},
    {999, "Erro nao catalogado", TSeveridadeSEFAZ::svErro, true, "A SEFAZ retornou um erro generico.", "Confira a mensagem original para mais detalhes. Tente retransmitir em alguns minutos."},
};
// Consulted after kLinhas, so a code that has a row there keeps the row's action: 568 is in both
// and shows the row's advice. The search does not stop at the first hit, so if two groups listed
// the same code the later group would win.
const TConselho kConselhos[] = {
    {"O valor que o sistema gravou nao bateu com a conferencia da SEFAZ. Reabra a nota, refaca o calculo e confira a base e a aliquota do item.", {1019, 1031, 1040, 1041, 1045, 1047, 1051, 1052, 1062, 1064, 1068, 1069, 1071, 1075, 1076, 1077, 1078, 1080, 1081, 1082, 1084, 1085, 1086, 1087, 1088, 1089, 1091, 1092, 1093, 1094, 1103, 1104, 1105, 1120, 1121, 1122, 1123, 1142, 1150, 1176, 1177, 1189}},
    {"O sistema nao envia local de retirada nem de entrega na NF-e. Se esta recusa apareceu, o XML veio de outra origem.", {165, 167, 168, 169, 171, 173, 175, 176, 177, 183, 184, 185, 186, 942}},
    {"Confira as aliquotas de IBS e CBS na Central de Configuracoes (Tributacao e SPED > Reforma). Para 2026 a lei fixa 0,1% no IBS estadual, 0% no municipal e 0,9% na CBS.", {1007, 1026, 1028, 1032, 1033, 1034, 1036, 1037, 1046, 1063, 1074, 1079}},
    {"Credito presumido: quem autoriza esse grupo e a classificacao tributaria do produto. Confira o cClassTrib no Cadastro de Produto.", {1049, 1050, 1053, 1054, 1055, 1056, 1058, 1060, 1107, 1124, 1160, 1175}},
    {"Confira a nota de origem referenciada: numa devolucao cada item aponta para a nota que esta sendo devolvida.", {1027, 1038, 1039, 1042, 1072, 1111, 1112, 1130, 1179, 1187, 1188}},
    {"O sistema nao emite NF-e sem Inscricao Estadual - essa e a nota do contribuinte exclusivo de IBS/CBS, autorizada so pela SVRS. Confira a IE no Cadastro da Empresa; se ela esta preenchida, o XML veio de outra origem.", {156, 157, 158, 159, 161, 162, 163, 164, 166, 188}},
    {"O Imposto Seletivo so passa a valer em 2027 e o sistema ainda nao o calcula. Se esta recusa apareceu, revise a classificacao tributaria do produto.", {1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1073, 1117}},
    {"Operacao para Zona Franca ou Area de Livre Comercio: confira o municipio do destinatario e a inscricao Suframa do cadastro.", {1136, 1138, 1165, 1166, 1167, 1185, 1186, 1190, 1191, 1192}},
    {"Confira o CST do IBS/CBS e a Classificacao Tributaria (cClassTrib) do produto, no Cadastro de Produto, aba da Reforma.", {1020, 1023, 1024, 1025, 1065, 1066, 1067, 1114, 1133}},
    {"Confira o cadastro do combustivel: o codigo ANP do produto e a classificacao monofasica ligada a ele.", {1043, 1059, 1106, 1108, 1109, 1125, 1126, 1127, 1128}},
    {"O sistema ainda nao emite nota de credito nem de debito da Reforma. Confira a finalidade da nota; se ela nao for devolucao, o XML veio de outra origem.", {1001, 1003, 1057, 1152, 1161, 1164, 1168}},
    {"Diferimento: confira o percentual de diferimento no cadastro do produto e a classificacao tributaria ligada a ele.", {1029, 1030, 1044, 1061, 1083, 1090}},
    {"Confira a data de previsao de entrega da nota: ela nao vale na NFC-e, tem de ficar entre a data de saida e tres meses depois, e so em nota normal ou de devolucao.", {1153, 1154, 1155, 1156, 1157}},
    {"Falha na geracao do XML. Atualize o componente ACBr e retransmita.", {404, 517, 568, 587}},
    {"Os totais de IBS/CBS nao fecham com a soma dos itens. Reabra a nota, refaca o calculo e transmita de novo.", {1004, 1118, 1119, 1137}},
    {"A classificacao tributaria do produto e quem decide quais grupos de IBS/CBS a nota leva. Confira o cClassTrib no Cadastro de Produto.", {1021, 1116, 1141, 1151}},
    {"O CNPJ do cliente esta irregular ou nao consta no cadastro da Receita Federal. Confira o documento no cadastro do cliente; se estiver certo, o problema e na situacao cadastral dele, e quem regulariza e o proprio cliente.", {181, 182, 246}},
    {"O sistema nao envia eventos do IBS/CBS. Se esta recusa apareceu, o XML veio de outra origem.", {1096, 1097, 1098}},
    {"O codigo indicador do local da operacao (cIndOp) nao vale neste modelo de nota. O sistema so o preenche na NFS-e - confira a origem do XML.", {1099, 1102, 1110}},
    {"Transferencia de credito: confira os valores de IBS e CBS informados no grupo de transferencia.", {1129, 1131, 1132}},
    {"O sistema nao informa nota de pagamento antecipado (gPagAntecipado). Se esta recusa apareceu, o XML veio de outra origem.", {1143, 1146, 1147}},
    {"Ajuste de competencia: quem autoriza esse grupo e a classificacao tributaria do produto. Confira o cClassTrib no Cadastro de Produto.", {1169, 1170, 1171}},
    {"Estorno de credito: quem autoriza esse grupo e a classificacao tributaria do produto. Confira o cClassTrib no Cadastro de Produto.", {1172, 1173, 1174}},
};
// The gate of TraduzirCStat. A code has to be listed here before its row, shared advice or own
// title is looked at; one missing from this list is reported as not translated even when another
// table describes it. The order of the numbers has no effect, since NaTabela copies them into a
// set.
const int kCodigos[] = {100, 101, 102, 103, 104, 105, 107, 108, 109, 110, 113, 114, 120, 121, 124, 135, 142, 150, 151, 155, 156, 157, 158, 159, 161, 162, 163, 164, 165, 166, 167, 168, 169, 170, 171, 173, 175, 176, 177, 178, 179, 180, 181, 182, 183, 184, 185, 186, 187, 188, 204, 207, 209, 213, 215, 217, 218, 225, 226, 228, 229, 231, 232, 233, 236, 239, 241, 243, 244, 246, 247, 249, 252, 256, 257, 259, 260, 266, 282, 297, 301, 302, 303, 321, 327, 354, 376, 382, 386, 391, 404, 461, 462, 467, 468, 484, 485, 487, 489, 495, 501, 502, 503, 508, 517, 528, 532, 533, 534, 539, 540, 556, 557, 558, 560, 561, 562, 563, 568, 569, 570, 582, 584, 586, 587, 597, 605, 613, 614, 615, 626, 627, 628, 633, 656, 661, 662, 678, 691, 692, 696, 704, 705, 713, 720, 721, 725, 728, 732, 733, 753, 755, 762, 770, 778, 794, 806, 850, 859, 861, 862, 863, 893, 942, 999, 1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1021, 1022, 1023, 1024, 1025, 1026, 1027, 1028, 1029, 1030, 1031, 1032, 1033, 1034, 1035, 1036, 1037, 1038, 1039, 1040, 1041, 1042, 1043, 1044, 1045, 1046, 1047, 1048, 1049, 1050, 1051, 1052, 1053, 1054, 1055, 1056, 1057, 1058, 1059, 1060, 1061, 1062, 1063, 1064, 1065, 1066, 1067, 1068, 1069, 1071, 1072, 1073, 1074, 1075, 1076, 1077, 1078, 1079, 1080, 1081, 1082, 1083, 1084, 1085, 1086, 1087, 1088, 1089, 1090, 1091, 1092, 1093, 1094, 1096, 1097, 1098, 1099, 1102, 1103, 1104, 1105, 1106, 1107, 1108, 1109, 1110, 1111, 1112, 1113, 1114, 1115, 1116, 1117, 1118, 1119, 1120, 1121, 1122, 1123, 1124, 1125, 1126, 1127, 1128, 1129, 1130, 1131, 1132, 1133, 1136, 1137, 1138, 1141, 1142, 1143, 1144, 1146, 1147, 1150, 1151, 1152, 1153, 1154, 1155, 1156, 1157, 1160, 1161, 1164, 1165, 1166, 1167, 1168, 1169, 1170, 1171, 1172, 1173, 1174, 1175, 1176, 1177, 1178, 1179, 1185, 1186, 1187, 1188, 1189, 1190, 1191, 1192, 1193, 1194, 1198};
// Order matters at the end: the entry with no field names is the catch-all and AcaoPorCampo
// returns as soon as it meets it, so a row added after it would not be reached. The row that
// starts with "IBS" is compared differently from the others, as AcaoPorCampo explains.
const TCampoAcao kCampos[] = {
    {{"CEST"}, "Corrija o CEST no cadastro do produto (Estoque > Produtos > aba Tributario)."},
    {{"NCM"}, "Confira o NCM (8 digitos) no cadastro do produto. Consulte a tabela oficial em https://www.gov.br/receitafederal/pt-br/assuntos/aduana-e-comercio-exterior/classificacao-fiscal-de-mercadorias"},
    {{"CFOP"}, "Verifique o CFOP no cadastro de operacao ou no proprio produto (CFOP de saida interna/interestadual)."},
    {{"XPROD"}, "Descricao do produto invalida ou com caracteres especiais. Edite em Estoque > Produtos."},
    {{"CPROD", "CEAN", "CEANTRIB"}, "Codigo ou GTIN/EAN do produto invalido. Use \"SEM GTIN\" se nao tem codigo de barras valido."},
    {{"UCOM", "UTRIB"}, "Unidade de medida invalida. Use UN, KG, PC, M, M2, L, etc. no cadastro."},
    {{"QCOM", "QTRIB"}, "Quantidade invalida (zero ou negativa). Verifique a digitacao na venda."},
    {{"VUNCOM", "VUNTRIB", "VPROD"}, "Valor unitario ou total do produto invalido. Verifique preco no cadastro."},
    {{"CST"}, "CST do ICMS invalido ou vazio. No regime Normal o CST tem 3 digitos, origem + tributacao (ex.: 000 = origem 0, CST 00); no Simples Nacional use CSOSN no lugar do CST. Em Estoque > Produtos > aba Tributario."},
    {{"CSOSN"}, "CSOSN invalido. Confira no cadastro tributario do produto (geralmente 101, 102, 500, 900)."},
    {{"ORIG"}, "Origem da mercadoria invalida (0=nacional, 1=estrangeira import. direta, etc.). Verifique no produto."},
    {{"VBC", "PICMS", "VICMS"}, "Base/aliquota/valor de ICMS divergente. Confira a aliquota no cadastro tributario e recalcule no Painel."},
    {{"MODBC", "MODBCST"}, "Modalidade da base de calculo ICMS invalida. Verifique em Cadastros > Tributacao."},
    {{"PIS", "COFINS", "VPIS", "VCOFINS", "PPIS", "PCOFINS"}, "Valor/aliquota de PIS ou COFINS invalido. Confira no cadastro tributario do produto."},
    {{"VNF"}, "Total da NFCe divergente. Verifique pagamentos, descontos e o cadastro do produto."},
    {{"VDESC"}, "Total do desconto divergente. Confira descontos aplicados na venda."},
    {{"VFRETE", "VSEG", "VOUTRO"}, "Valor de frete/seguro/outras despesas com formato invalido."},
    {{"NNF", "CNF"}, "Numero ou codigo numerico da NFCe invalido. Verifique a sequencia em Cadastros > Empresa."},
    {{"SERIE"}, "Serie da NFCe invalida. Verifique em Cadastros > Empresa."},
    {{"DHEMI", "DHSAIENT"}, "Data/hora de emissao invalida. Verifique data e hora do servidor."},
    {{"DHCONT", "XJUST"}, "Dados de contingencia (dhCont/xJust) faltando ou invalidos. Use F5 manual para regenerar."},
    {{"TPEMIS", "TPNF", "TPAMB"}, "Tipo de emissao/operacao/ambiente invalido. Verifique configuracao da empresa."},
    {{"CNPJ"}, "CNPJ informado invalido. Verifique digitos no cadastro."},
    {{"CPF"}, "CPF informado invalido. Confira digitos no cadastro do cliente."},
    {{"IE"}, "Inscricao Estadual invalida ou nao vinculada ao CNPJ. Verifique em Cadastros > Empresa ou no cliente."},
    {{"XNOME", "XFANT"}, "Razao social ou nome fantasia invalido. Edite em Cadastros > Empresa ou cliente."},
    {{"CEP"}, "CEP invalido. Use formato 8 digitos sem traco."},
    {{"CMUN", "CMUNFG"}, "Codigo IBGE do municipio invalido. Verifique cadastro de cidades."},
    {{"TPAG", "VPAG"}, "Tipo ou valor do pagamento invalido. Verifique o cadastro de formas de pagamento."},
    {{"IBS", "CBS"}, "Campo de IBS/CBS (reforma tributaria) invalido. Verifique cadastro tributario do produto."},
    {{}, "Corrija no cadastro do produto ou da empresa e retransmita pelo Painel."},
};

// The action of a code that is in kCodigos but has neither a row nor a group in kConselhos, such
// as 207.
const QString kAcaoPadrao = QStringLiteral(
    "Confira o motivo informado pela SEFAZ, corrija a nota e transmita de novo. Persistindo, guarde o XML e avise o suporte.");

// The authority's short reason of each code that has no row above, as the
// national manual publishes it (without accents and without "Rejeicao:").
// Codes not listed here take the authority's own text as the title.
const QHash<int, QString>& TitulosProprios() {
    // Built on the first call and kept for the life of the program, so returning it by reference
    // is valid. A code that is absent yields an empty string from value(), which TraduzirCStat
    // takes as the signal to use the authority's text.
    static const QHash<int, QString> t{
        {110, "Uso Denegado"},
        {114, "SVC desabilitada pela SEFAZ de origem"},
        {142, "Ambiente de contingencia EPEC bloqueado para o emitente"},
        {206, "NF-e ja esta inutilizada na base de dados da SEFAZ"},
        {207, "CNPJ do emitente invalido"},
        {209, "IE do emitente invalida"},
        {213, "CNPJ-Base do emitente difere do CNPJ-Base do certificado digital"},
        {225, "Falha no Schema XML do lote de NFe"},
        {226, "Codigo da UF do emitente diverge da UF autorizadora"},
        {228, "Data de emissao muito atrasada"},
        {229, "IE do emitente nao informada"},
        {231, "IE do emitente nao cadastrada"},
        {232, "IE do destinatario nao cadastrada"},
        {233, "IE do destinatario nao vinculada ao CNPJ"},
        {239, "Versao do arquivo XML nao suportada"},
        {241, "Um numero da faixa ja foi utilizado"},
        {244, "CNPJ do certificado digital difere do CNPJ da matriz e do CNPJ do emitente"},
        {247, "Sigla da UF do emitente diverge da UF autorizadora"},
        {249, "UF da chave de acesso diverge da UF autorizadora"},
        {252, "Ambiente informado diverge do ambiente de recebimento"},
        {256, "Uma NF-e da faixa ja esta inutilizada na base de dados da SEFAZ"},
        {257, "Solicitante nao habilitado para emissao da NF-e"},
        {266, "Serie utilizada nao permitida no Web Service"},
        {282, "Certificado do transmissor sem CNPJ"},
        {297, "Assinatura difere do calculado"},
        {301, "Uso Denegado: Irregularidade fiscal do emitente"},
        {302, "Uso Denegado: Irregularidade fiscal do destinatario"},
        {303, "Uso Denegado: Destinatario nao habilitado a operar na UF"},
        {321, "NF-e de devolucao sem documento fiscal referenciado"},
        {327, "CFOP invalido para NF-e com finalidade de devolucao"},
        {376, "Data do desembaraco aduaneiro invalida"},
        {386, "CFOP nao permitido para o CSOSN informado"},
        {391, "Faltam os dados do cartao nas formas de pagamento da nota"},
        {404, "Uso de prefixo de namespace nao permitido"},
        {462, "Identificador do CSC no QR-Code da NFC-e inexistente"},
        {467, "Dados da NF-e divergentes do EPEC"},
        {484, "Chave de acesso com tipo de emissao diferente de 4"},
        {485, "Duplicidade de numeracao do EPEC (modelo, CNPJ, serie e numero)"},
        {489, "CNPJ informado invalido (digito verificador ou zeros)"},
        {501, "Prazo de cancelamento superior ao previsto na legislacao"},
        {556, "Justificativa de contingencia informada em nota de emissao normal"},
        {560, "CNPJ base do emitente difere do CNPJ base da primeira NF-e do lote"},
        {561, "Mes de emissao da chave de acesso difere do mes de emissao da NF-e"},
        {562, "Codigo numerico da chave de acesso difere do codigo numerico da NF-e"},
        {563, "Ja existe pedido de inutilizacao com a mesma faixa"},
        {569, "Data de entrada em contingencia muito atrasada"},
        {662, "Numeracao do EPEC esta inutilizada na base de dados da SEFAZ"},
        {691, "Chave de acesso da NF-e diverge da chave de acesso do EPEC"},
        {720, "Operacao com o exterior sem a identificacao do estrangeiro (idEstrangeiro)"},
        {721, "Operacao interestadual sem CPF ou CNPJ do destinatario"},
        {725, "NFC-e com CFOP invalido"},
        {778, "Informado NCM inexistente"},
        {999, "Erro nao catalogado"},
    };
    return t;
}

// Takes "Rejeicao: IE invalida" to "IE invalida", so that the title starts with the reason itself.
QString SemPrefixoDeRejeicao(const QString& xMotivo) {
    QString t = xMotivo.trimmed();
    const int dois = t.indexOf(':');
    // The colon has to be among the first twelve characters, which leaves alone a colon that
    // belongs to the sentence. In "Rejeicao:" it is at position 8. Comparing just the first five
    // letters accepts the word with or without accents and in either case. A text that does not
    // fit comes back merely trimmed.
    if (dois >= 0 && dois < 12 && t.left(5).toUpper() == QLatin1String("REJEI")) t = t.mid(dois + 1).trimmed();
    return t;
}

bool NaTabela(int c) {
    // Filled from kCodigos on the first call and reused afterwards, so later lookups do not walk
    // the long array.
    static const QSet<int> codigos(std::begin(kCodigos), std::end(kCodigos));
    return codigos.contains(c);
}
}  // namespace

// The builder used by the translators below. They pass 0 as cStat when the message does not come
// from an authority code.
TMensagemSEFAZ NovaMensagemSEFAZ(int cStat, const QString& titulo, const QString& descricao, const QString& acao,
                                 TSeveridadeSEFAZ severidade, bool permiteRetry) {
    TMensagemSEFAZ m;
    m.cStat = cStat;
    m.Titulo = titulo;
    m.Descricao = descricao;
    m.AcaoSugerida = acao;
    m.Severidade = severidade;
    m.PermiteRetry = permiteRetry;
    return m;
}

// Goes from the most specific answer to the most general: no reply, the special case of 225, an
// unknown code, a complete row, and last a message composed of shared advice and a title. With 656
// the row supplies everything; with 1153 the action comes from the delivery date group and the
// title from xMotivo.
TMensagemSEFAZ TraduzirCStat(int cStat, const QString& xMotivo) {
    // Has to precede the table test: 0 is not in kCodigos and would otherwise be shown as
    // "Rejeicao 0", as if the authority had answered.
    if (cStat == 0)
        return NovaMensagemSEFAZ(0, "Sem retorno da SEFAZ", xMotivo,
                                 "A comunicacao falhou antes de a SEFAZ responder. Verifique a conexao e tente retransmitir.",
                                 TSeveridadeSEFAZ::svErro, true);
    // 225 is a known code without a row, so without this branch it would get the default action.
    // The authority's text is kept in the description because it carries the path of the refused
    // element, and the retry flag is off because sending the same XML brings the same refusal.
    if (cStat == 225)
        return NovaMensagemSEFAZ(
            225, "Falha no Schema XML do lote de NFe",
            "A SEFAZ conferiu o XML contra o schema oficial e recusou um elemento (rejeicao 225). O trecho entre "
            "parenteses no texto dela e o caminho do elemento recusado. Texto da SEFAZ: " + xMotivo,
            "O leiaute que a SEFAZ exige pode ser mais novo que o do sistema (Nota Tecnica recente). Guarde o XML, "
            "valide-o contra o pacote de schemas mais novo do Portal da NF-e e avise o suporte informando o caminho do "
            "elemento. Retransmitir sem mudar nada devolve a mesma recusa.",
            TSeveridadeSEFAZ::svErro, false);
    // A code the table does not know, for instance 111, becomes "Rejeicao 111" with the
    // authority's text as description. The retry flag is on here, unlike the known codes without a
    // row at the end of the function.
    if (!NaTabela(cStat))
        return NovaMensagemSEFAZ(cStat, QStringLiteral("Rejeicao %1").arg(cStat), xMotivo,
                                 "Codigo nao traduzido. Consulte o Manual de Integracao do Contribuinte (Tabela de cStat) "
                                 "ou o portal SEFAZ da UF.",
                                 TSeveridadeSEFAZ::svErro, true);
    for (const TLinha& l : kLinhas)
        if (l.cStat == cStat)
            return NovaMensagemSEFAZ(cStat, QString::fromUtf8(l.titulo), QString::fromUtf8(l.descricao),
                                     QString::fromUtf8(l.acao), l.severidade, l.retry);
    // From here on the code is known but has no row, so the message is put together from parts,
    // starting with the general advice and replacing it when a group in kConselhos lists the code.
    QString acao = kAcaoPadrao;
    for (const TConselho& c : kConselhos)
        if (std::find(c.codigos.begin(), c.codigos.end(), cStat) != c.codigos.end()) acao = QString::fromUtf8(c.acao);
    // The title falls back in three steps: the short reason in TitulosProprios, then xMotivo
    // without its prefix, then the bare number. For 207 the first step gives "CNPJ do emitente
    // invalido"; for 1153 with an empty xMotivo the last gives "Rejeicao 1153".
    QString titulo = TitulosProprios().value(cStat);
    if (titulo.isEmpty()) titulo = SemPrefixoDeRejeicao(xMotivo);
    if (titulo.isEmpty()) titulo = QStringLiteral("Rejeicao %1").arg(cStat);
    // The full xMotivo goes into the description, prefix included, so nothing the authority wrote
    // is lost when the title is a shortened one.
    return NovaMensagemSEFAZ(cStat, titulo, xMotivo, acao, TSeveridadeSEFAZ::svErro, false);
}

// 120 and 150 are authorised notes too, although kLinhas marks them as alerts, while 101 is marked
// as a success and is a cancellation. Severity therefore cannot stand in for this test.
bool CStatAutorizado(int c) { return c == 100 || c == 120 || c == 150; }
// The authority already holds a note in these cases. For 204 it has this same key, for 539 and 613
// a different one, so the key kept here may not be the one registered there.
bool CStatDuplicidade(int c) { return c == 204 || c == 539 || c == 613; }
// These codes have no row in kLinhas, so TraduzirCStat shows them with their own "Uso Denegado"
// titles, as errors and without a retry.
bool CStatUsoDenegado(int c) { return c == 110 || c == 301 || c == 302 || c == 303; }

// ---------------------------------------------------------------- free texts
bool EhRejeicaoSEFAZ(const QString& texto, int* codigo) {
    // The words looked for below are in upper case, so the comparison runs on a raised copy.
    // Trimming matters as well, because the test on "REJEI" is made at the very start of the text.
    const QString t = texto.trimmed().toUpper();
    const int dois = t.indexOf(':');
    // Two signs count as a refusal: the word at the start with a colon among the first twelve
    // characters, or the schema failure phrase anywhere, with or without the prefix. "Rejeicao:
    // ..." passes; a sentence that mentions a refusal halfway through does not.
    const bool rejeicao = (t.startsWith(QLatin1String("REJEI")) && dois >= 0 && dois < 12) ||
                          t.contains(QLatin1String("FALHA NO SCHEMA XML"));
    if (!rejeicao) return false;
    // 0 means a refusal whose code could not be told from the words. The caller still gets true
    // and has to look at the code separately.
    int c = 0;
    // The schema phrase is tested first. When the text also speaks of the batch or of the NF-e it
    // is taken as 225, otherwise as 215, and TraduzirCStat treats the two differently: 215 has a
    // row and allows a retry, 225 has its own branch and does not.
    if (t.contains(QLatin1String("FALHA NO SCHEMA XML")))
        c = t.contains(QLatin1String("NFE")) || t.contains(QLatin1String("LOTE")) ? 225 : 215;
    else if (t.contains(QLatin1String("DE CONTABILIDADE")) && t.contains(QLatin1String("CADASTRADO")))
        c = 487;
    else if (t.contains(QLatin1String("SEM EPEC CORRESPONDENTE")))
        c = 468;
    else if (t.contains(QLatin1String("DIVERGENTES DO EPEC")))
        c = 467;
    // The caller may pass no pointer when the yes or no is enough, as ErroDeComunicacao does. When
    // the text is not a refusal the function has already returned and the caller's variable is
    // untouched, so it needs a starting value.
    if (codigo) *codigo = c;
    return true;
}

namespace {
// Recognises failures of the digital certificate on this computer by fragments of their text. It
// returns true with m filled, or false with m left as it was, which lets the callers go on to
// their next test with the same text.
bool TraduzirFalhaCertificado(const QString& texto, TMensagemSEFAZ& m) {
    const QString t = texto.toUpper();
    // Placed before the advice of the four cases below, so the user learns first that the
    // authority has not seen the note.
    const QString inicio = QStringLiteral("A nota não chegou à Sefaz: a falha foi neste computador, ao usar o "
                                          "certificado digital. ");
    QString titulo, acao;
    // The tests run from the precise cause to the vague one. A text about a wrong PIN may also
    // name a cryptographic function from the list further down, and would then get the general
    // token advice if that list were tried first.
    if (t.contains("PIN ERRADO") || t.contains("TENTATIVAS DE ENTRADA DE PIN")) {
        titulo = "O PIN do certificado foi recusado";
        acao = "Confira a Senha do certificado (no A3, é o PIN do token) em Central de Configurações > Documentos "
               "fiscais > Certificado e Sefaz. Com o PIN bloqueado, o desbloqueio é no programa do fabricante do token.";
    } else if (t.contains("VALIDADE DO CERTIFICADO")) {
        titulo = "O certificado digital está vencido";
        acao = "Instale o certificado novo e escolha-o em Central de Configurações > Documentos fiscais > Certificado e "
               "Sefaz.";
    } else if ((t.contains("CERTIFICADO S") && t.contains("ENCONTRADO")) ||
               (t.contains("CERTIFICADO") && t.contains("CARREGADO"))) {
        titulo = "O certificado digital não foi encontrado";
        acao = "O certificado escolhido não está instalado neste computador, ou o token A3 não está conectado. Conecte "
               "o token, ou escolha o certificado instalado em Central de Configurações > Documentos fiscais > "
               "Certificado e Sefaz.";
    } else {
        // Fragments of cryptographic errors that do not say which of the causes above applies.
        // They are in upper case like the copy they are searched in: "CryptSignHash" in the text
        // matches "CRYPTSIGNHASH" here.
        static const char* cripto[] = {"CRYPTSIGNHASH", "CRYPTACQUIRE", "CRYPTCREATEHASH", "CRYPTGETHASHPARAM",
                                       "PROVEDOR DE CRIPTOGRAFIA", "RECIPIENTE DA CHAVE", "DEFINIR PIN",
                                       ", ERRO: $8010"};
        bool achou = false;
        for (const char* c : cripto) achou = achou || t.contains(QLatin1String(c));
        // None of the fragments appeared, so this is not a certificate matter; leaving before the
        // message is built is what keeps m unchanged.
        if (!achou) return false;
        titulo = "O certificado digital não assinou a nota";
        acao = "Certificado A3 (token ou cartão): confira no programa do fabricante se ele reconhece o token, "
               "reconecte-o com o sistema fechado e transmita de novo. Reiniciar o computador reinicia também o "
               "serviço de cartão inteligente do Windows.";
    }
    // The original text goes whole into the description, where support can still read the
    // technical error. The code is 0 because no authority answered, and the retry flag is on since
    // the note itself was not refused.
    m = NovaMensagemSEFAZ(0, titulo, texto, inicio + acao, TSeveridadeSEFAZ::svErro, true);
    return true;
}

// Shared by both text translators, so silence reads the same whichever one is called. It is an
// alert, not an error, because nothing is known to be wrong with the note; TraduzirCStat(0) covers
// the same situation when the caller has a code instead of a text.
TMensagemSEFAZ MensagemSemResposta(const QString& texto) {
    return NovaMensagemSEFAZ(0, "A Sefaz não respondeu", texto,
                             "Não é recusa da nota: o envio ficou sem resposta (internet, lentidão ou instabilidade da "
                             "Sefaz). Confira a internet deste computador e transmita de novo. Se o erro se repetir com a "
                             "internet funcionando, confira o certificado digital.",
                             TSeveridadeSEFAZ::svAlerta, true);
}
}  // namespace

bool ErroDeComunicacao(const QString& texto) {
    // A refusal proves that the authority answered, so it is ruled out before the words are
    // searched. Otherwise a refusal that quotes "Erro interno:" would be explained as a network
    // problem.
    if (EhRejeicaoSEFAZ(texto)) return false;
    const QString t = texto.toUpper();
    // The comparison ignores case, and "ERRO INTERNO:" needs its colon. Certificate failures are
    // not excluded here; the two translators test for them before calling this function.
    return t.contains("ERRO INTERNO:") || t.contains("CONNECTION TIME OUT") ||
           t.contains("ERRO AO OBTER RESPOSTA DO WEBSERVICE");
}

// Walks kCampos from the top and returns the action of the first row that fits. With the catch-all
// row at the end of the table, an unknown or empty field also gets an advice; the empty return
// would be reached only if that row were removed.
QString AcaoPorCampo(const QString& campo) {
    const QString c = campo.trimmed().toUpper();
    for (const TCampoAcao& a : kCampos) {
        if (a.campos.empty()) return QString::fromUtf8(a.acao);
        // Marks the row of the tax reform by its first name and its size of two, so adding a third
        // name to it or swapping the names would silently switch it to exact comparison.
        const bool ibs = a.campos.size() == 2 && QLatin1String(a.campos[0]) == QLatin1String("IBS");
        // The reform row accepts a name that merely contains its tags: "pCBS" is raised to "PCBS"
        // and contains "CBS". The other rows need the whole name, so "IEST" is not mistaken for
        // "IE" and ends at the catch-all. Since rows are tried in order, "vBC" is settled by the
        // ICMS row before the looser comparison comes up.
        for (const char* n : a.campos)
            if (ibs ? c.contains(QLatin1String(n)) : c == QLatin1String(n)) return QString::fromUtf8(a.acao);
    }
    return {};
}

// Explains a text received when a note was sent. It first looks for a code in the words, then for
// causes that are not refusals, then for a code number at the start, then for a few known phrases,
// and ends with a general message that repeats the text.
TMensagemSEFAZ TraduzirErroSEFAZ(const QString& texto) {
    int codigo = 0;
    const bool rejeicao = EhRejeicaoSEFAZ(texto, &codigo);
    // A refusal with a code of 0 goes on to the tests below. "Rejeicao: IE do destinatario nao
    // cadastrada" is one: no phrase gives it a code, so it reaches the general message at the end.
    if (rejeicao && codigo != 0) return TraduzirCStat(codigo, texto);
    const QString t = texto.toUpper();
    // A refusal must not enter this block. TraduzirMensagemSEFAZ sends refusals back to this
    // function, so handing it one would make the two call each other without end.
    if (!rejeicao) {
        TMensagemSEFAZ m;
        // Comes before the communication test so that a text with both "Erro interno:" and a
        // cryptographic failure is explained by the certificate, which is the cause the user can
        // act on.
        if (TraduzirFalhaCertificado(texto, m)) return m;
        if (ErroDeComunicacao(texto)) return MensagemSemResposta(texto);
        // Signs of an XML validation error: an element identifier, the word element, or the start
        // of both "tamanho menor" and "tamanho maior". The other function is the one that can find
        // the field in such a text.
        if (t.contains("ID:") || t.contains("ELEMENT") || t.contains("TAMANHO M")) return TraduzirMensagemSEFAZ(texto);
    }
    const QString tr = texto.trimmed();
    bool numero = false;
    // Reads a code written in front of the text: "539-Duplicidade" has its first hyphen at
    // position 3 and a number before it, so it is translated as 539. Both conditions are needed,
    // since a word of three letters may be followed by a hyphen too.
    const int c = tr.left(3).toInt(&numero);
    if (tr.indexOf('-') == 3 && numero) return TraduzirCStat(c, texto);
    // The phrase stops at "OPERA", before the letters that may come with or without accents. The
    // direction of the operation then picks the code, 732 for interstate and 733 for internal,
    // whose rows tell the user which CFOP to use instead.
    if (t.contains("CFOP DE OPERA") && t.contains("IDDEST") && t.contains("INTERESTADUAL")) return TraduzirCStat(732, texto);
    if (t.contains("CFOP DE OPERA") && t.contains("IDDEST") && t.contains("INTERNA")) return TraduzirCStat(733, texto);
    // Two words found in one text are enough for 696, whose row gives the remedy on the note and
    // in the customer's record.
    if (t.contains("CONTRIBUINTE") && t.contains("CONSUMIDOR FINAL")) return TraduzirCStat(696, texto);
    return NovaMensagemSEFAZ(0, "A SEFAZ recusou a nota", texto,
                             "Confira o cadastro do cliente e os dados da nota conforme o texto acima.",
                             TSeveridadeSEFAZ::svErro, true);
}

// Explains a text from the XML validation, which is made before the note reaches the authority.
// The other kinds of text are handed on first; what remains is searched for the name of the field
// and for the kind of error, and the message depends on which of the two was found.
TMensagemSEFAZ TraduzirMensagemSEFAZ(const QString& texto) {
    // The counterpart of the guard in TraduzirErroSEFAZ: that function calls this one with texts
    // that failed this same test, so both places have to keep using EhRejeicaoSEFAZ.
    if (EhRejeicaoSEFAZ(texto)) return TraduzirErroSEFAZ(texto);
    TMensagemSEFAZ m;
    if (TraduzirFalhaCertificado(texto, m)) return m;
    if (ErroDeComunicacao(texto)) return MensagemSemResposta(texto);
    const QString t = texto.toUpper();
    QString campo;
    // First form of the text: the field follows the slash after "ID:". In "ID:1/vProd(Valor)" the
    // piece after the slash is "vProd(Valor)" and is cut at the parenthesis, giving "vProd". It is
    // cut from the original text, so the field is shown in its own case.
    const int id = t.indexOf("ID:");
    if (id >= 0) {
        const int barra = texto.indexOf('/', id);
        if (barra >= 0) {
            // Sixty characters bound the piece when no closing mark is found, so a long sentence
            // does not become the field name.
            QString trecho = texto.mid(barra + 1, 60);
            // The marks are tried in this order and the first one present ends the loop, so a
            // parenthesis takes precedence over a space even when the space comes earlier.
            for (QChar corte : {QChar('('), QChar(' '), QChar('\'')}) {
                const int i = trecho.indexOf(corte);
                if (i >= 0) { trecho = trecho.left(i); break; }
            }
            campo = trecho.trimmed();
        }
    }
    // Second form, tried when the first gave no name: the schema validator writes the element
    // after its namespace in braces. From "Element '{ns}vProd': ..." the piece after the brace is
    // cut at the quote and gives "vProd". With several elements in the text, the first one is
    // taken.
    if (campo.isEmpty()) {
        const int chave = texto.indexOf('}');
        if (chave >= 0) {
            QString trecho = texto.mid(chave + 1, 60);
            const int aspa = trecho.indexOf('\'');
            if (aspa >= 0) trecho = trecho.left(aspa);
            campo = trecho.trimmed();
        }
    }
    // The first phrase that matches decides, so the order sets the priority: "is not a valid value
    // of the atomic type 'xs:decimal'" is reported as an invalid value and not as a matter of
    // decimal places. It stays empty when no phrase is known, and the description then quotes the
    // text.
    QString tipo;
    if (t.contains("TAMANHO MENOR")) tipo = "tamanho abaixo do minimo";
    else if (t.contains("TAMANHO MAIOR") || t.contains("LONGER THAN")) tipo = "tamanho acima do maximo";
    else if (t.contains("NOT A VALID") || t.contains("NOT VALID")) tipo = "valor invalido para o formato esperado";
    else if (t.contains("OBRIGAT") || t.contains(" MUST APPEAR") || t.contains("REQUIRED")) tipo = "campo obrigatorio nao informado";
    else if (t.contains("DECIMAL") || t.contains("FRACTION DIGITS")) tipo = "valor com casas decimais incompativeis";
    else if (t.contains("PATTERN")) tipo = "formato (mascara) invalido";
    else if (t.contains("MIN INCLUSIVE") || t.contains("MAX INCLUSIVE")) tipo = "valor fora do intervalo permitido";
    // Keeps the quoted text to 400 characters, as a validator can list many elements in one
    // message.
    const QString resumo = texto.trimmed().left(400);
    // Has to come before the general field message. An element the schema does not expect points
    // to the schema files and not to the data, and AcaoPorCampo would send the user to correct a
    // product or company record.
    if (!campo.isEmpty() && t.contains("IS NOT EXPECTED"))
        return NovaMensagemSEFAZ(
            0, QStringLiteral("O schema da pasta não reconhece o campo ") + campo,
            QStringLiteral("%1 não passou na validação do XML: %2").arg(campo, resumo),
            "Quase sempre é a pasta de schemas com o leiaute antigo: o XML sai no leiaute atual e é conferido contra os "
            "arquivos .xsd da pasta configurada. Atualize os schemas da pasta Schemas do programa, confira a pasta em "
            "Central de Configurações > Documentos fiscais > Certificado e Sefaz (Pasta dos schemas e Pasta dos schemas "
            "da tela de NF-e) e feche e abra a nota de novo. Se o erro continuar com os schemas novos, mande este texto "
            "ao suporte.",
            TSeveridadeSEFAZ::svErro, true);
    // With a known kind of error the description is one short sentence, such as "vProd com tamanho
    // abaixo do minimo.", and the original text is left out. Passing both values to arg in one
    // call matters in the other case: a "%1" inside the quoted text is not replaced again.
    if (!campo.isEmpty())
        return NovaMensagemSEFAZ(0, QStringLiteral("Campo ") + campo + QStringLiteral(" invalido"),
                                 tipo.isEmpty() ? QStringLiteral("%1 nao passou na validacao do XML: %2").arg(campo, resumo)
                                                : QStringLiteral("%1 com %2.").arg(campo, tipo),
                                 AcaoPorCampo(campo), TSeveridadeSEFAZ::svErro, true);
    // No field was found, so the text itself, up to 500 characters, is what tells the user which
    // record to correct. An empty text also ends here, with an empty description.
    return NovaMensagemSEFAZ(0, "Falha na validacao local", texto.trimmed().left(500),
                             "Corrija o cadastro apontado na mensagem e repita a operacao.", TSeveridadeSEFAZ::svErro, true);
}
