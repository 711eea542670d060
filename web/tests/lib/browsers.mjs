// SPDX-License-Identifier: GPL-3.0-or-later
// Debian's Chromium (over the DevTools protocol) and Firefox ESR (over
// WebDriver BiDi), started headless by puppeteer-core; nothing is
// downloaded. A page can be given the es-ES locale: the browser's language
// (navigator.language) and the one Intl falls back to are both set, as a
// browser set up in Spanish has them.
import puppeteer from 'puppeteer-core';

import { policyViolations, recordPolicyViolations } from './policy.mjs';

export const kBrowsers = {
  chromium: {
    browser: 'chrome',
    executablePath: process.env.CONOLUX_CHROMIUM ?? '/usr/bin/chromium',
  },
  firefox: {
    browser: 'firefox',
    executablePath: process.env.CONOLUX_FIREFOX ?? '/usr/bin/firefox-esr',
  },
};

// `languages`, when given, are the languages asked of websites
// (Accept-Language, navigator.languages) apart from the browser's own
// locale: an English browser whose first preferred language is Spanish.
export async function launch(name, { locale = 'en-US', languages = locale } = {}) {
  const kind = kBrowsers[name];
  if (!kind) throw new Error(`no browser called ${name}`);
  const options = { ...kind, headless: true, protocolTimeout: 300_000 };
  const language = locale.replace('-', '_') + '.UTF-8';
  if (name === 'chromium') {
    // Root cannot run Chromium's sandbox; the browser only ever sees the
    // page served from this machine.
    options.args = ['--no-sandbox', `--lang=${locale}`, `--accept-lang=${languages}`];
    options.env = { ...process.env, LANG: language, LANGUAGE: locale.replace('-', '_') };
  } else {
    options.extraPrefsFirefox = { 'intl.accept_languages': languages, 'intl.locale.requested': locale };
  }
  const browser = await puppeteer.launch(options);
  browser.conoluxName = name;
  browser.conoluxLocale = locale;
  if (name === 'firefox' && locale !== 'en-US') {
    await browser.connection.send('emulation.setLocaleOverride', { locale, userContexts: ['default'] });
  }
  return browser;
}

// A new page in the browser's locale, at the size asked for; on a phone
// size the page is laid out as a phone shows it (the viewport meta tag
// counts, touch is on) where the browser can emulate that.
export async function newPage(browser, { width = 1280, height = 800, phone = false } = {}) {
  const page = await browser.newPage();
  if (browser.conoluxName === 'chromium') {
    const session = await page.createCDPSession();
    await session.send('Emulation.setLocaleOverride', { locale: browser.conoluxLocale });
    await page.setViewport({ width, height, isMobile: phone, hasTouch: phone, deviceScaleFactor: 1 });
  } else {
    await page.setViewport({ width, height, deviceScaleFactor: 1 });
  }
  page.setDefaultTimeout(30_000);
  await recordPolicyViolations(page);
  return page;
}

// Runs `body` on a new page (newPage's options), closing the page after;
// anything the content security policy blocked meanwhile fails it.
export async function withPage(ctx, options, body) {
  const page = await newPage(ctx.browser, options);
  try {
    const account = await body(page);
    const blocked = await policyViolations(page);
    if (blocked.length > 0) throw new Error(`the content security policy blocked: ${blocked.join('; ')}`);
    return account;
  } finally {
    await page.close();
  }
}
