#pragma once
// The small decisions every SPED stager and writer shares: ICMS codes as the
// layout wants them, participant codes, the PIS/COFINS codes of entries and
// exits, the models of register C100, the layout version and the file name.
#include <QDate>
#include <QString>

namespace RegrasSped {
// Simples Nacional: three characters ("5" → "005", "0102" → "102", "" → "900");
// normal regime: two characters ("060" → "60", "102" → "90", "0" → "00", "" → "90").
QString NormalizarCstIcms(const QString& bruto, bool simples);

// A participant inside one SPED: a one-digit prefix and the person's code
// (person 57 is 157 as a supplier, 257 as a customer, 357 as an acquirer).
enum class TPapelParticipante { Fornecedor = 1, Cliente = 2, Adquirente = 3 };
qint64 CodigoParticipante(TPapelParticipante papel, qint64 pessoa);

// Models written as register C100.
bool EhModeloC100(const QString& modelo);

// The PIS code of an entry item as a credit code ("01".."06" → "50", "49" → "99").
QString CstPisDeEntrada(const QString& cstPis);
// The PIS code of an exit NF-e item ("02" → "01").
QString CstPisDeSaidaNFe(const QString& cstPis);

// COD_VER of register 0000 of the EFD ICMS/IPI by the period's start; empty
// outside 2008-2026 (the writer's default then applies).
QString CodVerEfdIcms(const QDate& inicio);
// The writer's default version.
QString CodVerEfdIcmsPadrao();

// COD_VER of register 0000 of the EFD-Contribuições by the period's start:
// layout 2.00 "002" until 30/06/2012, 2.01 "003", 2.02 "004" from 07/2018,
// 3.10 "005" from 07/2019, 3.20 "006" from 07/2020.
QString CodVerEfdContribuicoes(const QDate& inicio);

// "<CNPJ digits>_SPF_<month><year>.txt" (March 2024 → "..._SPF_32024.txt").
QString NomeArquivoSpedFiscal(const QString& cnpj, const QDate& inicio);
// The same with "_SPC_": the EFD-Contribuições of the month.
QString NomeArquivoSpedContribuicoes(const QString& cnpj, const QDate& inicio);
// The Sintegra file of a period: "mmaaaa.txt".
QString NomeArquivoSintegra(const QDate& inicio);

QString Digitos(const QString& texto);
}
